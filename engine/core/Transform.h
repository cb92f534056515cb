#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy seen
// from the transform side (parent, children, sibling order).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace eng {

class Transform : public Component {
 public:
  Transform() = default;
  bool ticks() const override { return false; }
  void Fields(FieldVisitor& v) override;

  // Local values, relative to the parent.
  virtual glm::vec3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(const glm::vec3& p) { Assign(localPosition_, p); }
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) { Assign(localRotation_, q); }
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) { Assign(localScale_, s); }

  // World values.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  // Matrices are kept from one call to the next until this transform or an ancestor changes.
  const glm::mat4& localMatrix() const;
  const glm::mat4& localToWorldMatrix() const;
  const glm::mat4& worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 TransformVector(const glm::vec3& local) const;
  glm::vec3 InverseTransformVector(const glm::vec3& world) const;
  glm::vec3 right() const { return TransformDirection({1, 0, 0}); }
  glm::vec3 up() const { return TransformDirection({0, 1, 0}); }
  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

  // Hierarchy.
  Transform* parent() const;
  // Moves this object under newParent (null: a root of the scene). With worldPositionStays the
  // object keeps its world position, rotation and scale; without, it keeps its local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  Transform* root() const;

  bool isRect() const { return isRect_; }
  // Drops what is kept of this transform and of everything below it; the next read recomputes.
  // Setters and re-parenting call it; code that writes the fields directly must too.
  void MarkChanged() const;

 protected:
  // Called when the parent changes, so a rect can re-derive its local position.
  virtual void OnParentChanged() {}
  // Recomputes what a subclass keeps of its own (a rect), once the parent is up to date.
  virtual void RefreshOwn() const {}
  // Brings the kept matrices (and a rect's values) up to date, ancestors first.
  void Refresh() const {
    if (dirty_) RefreshSlow();
  }
  // Stores a value and drops the kept state when the bits differ.
  template <class T>
  void Assign(T& field, const T& value) {
    if (SameBits(field, value)) return;
    field = value;
    MarkChanged();
  }
  template <class T>
  static bool SameBits(const T& a, const T& b) {
    return __builtin_memcmp(&a, &b, sizeof(T)) == 0;
  }
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  bool isRect_ = false;
  friend class GameObject;

 private:
  void RefreshSlow() const;
  // A transform is changed (dirty) whenever its parent is, so marking stops at one already marked.
  mutable bool dirty_ = true;
  mutable bool inverseDirty_ = true;
  mutable glm::mat4 local_{1.f};
  mutable glm::mat4 world_{1.f};
  mutable glm::mat4 worldInverse_{1.f};
};

}  // namespace eng
