/*
 * Keeps each transform's local and world matrices and recomputes them only when read after a
 * change. A setter marks the transform and everything below it as changed; a later read goes
 * through Refresh, which brings the ancestors up to date first. World setters convert to local
 * values through the parent and then use the local setters. The hierarchy half moves the owning
 * pointers of GameObjects between the child lists and the scene's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

void Transform::Fields(FieldVisitor& v) {
  v("localPosition", localPosition_);
  v("localRotation", localRotation_);
  v("localScale", localScale_);
  // A reading visitor may have written any of them.
  MarkChanged();
}

// The early return relies on one invariant: nothing below a dirty transform is clean. It makes
// repeated setter calls cheap, as only the first after a read walks the subtree.
void Transform::MarkChanged() const {
  inverseDirty_ = true;
  if (dirty_) return;  // everything below is marked already
  dirty_ = true;
  if (GameObject* go = gameObject())
    for (auto& child : go->children_)
      if (child != nullptr && child->transform_ != nullptr) child->transform_->MarkChanged();
}

void Transform::RefreshSlow() const {
  Transform* p = parent();
  // Refreshing the parent first gives a current p->world_ and keeps the invariant of MarkChanged:
  // a clean child under a dirty parent would be skipped by the next marking and stay stale.
  if (p != nullptr) p->Refresh();
  RefreshOwn();
  // Cleared before the virtual localPosition() call below, so an override that calls Refresh does
  // not enter here again.
  dirty_ = false;
  inverseDirty_ = true;
  glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition());
  m *= glm::mat4_cast(localRotation_);
  // The product is translation * rotation * scale, so a point is scaled first, then rotated, then
  // moved.
  local_ = glm::scale(m, localScale_);
  world_ = p != nullptr ? p->world_ * local_ : local_;
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(glm::quat(glm::radians(d))); }

const glm::mat4& Transform::localMatrix() const {
  Refresh();
  return local_;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  Refresh();
  return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  Refresh();
  // The inverse has its own flag because many transforms are read only in the local-to-world
  // direction; it is computed on the first request after a refresh.
  if (inverseDirty_) {
    worldInverse_ = glm::inverse(world_);
    inverseDirty_ = false;
  }
  return worldInverse_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& world) {
  Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  // With an unrotated, unscaled parent at x = 10, a world x of 12 becomes a local x of 2.
  SetLocalPosition(glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.f)));
}

glm::quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
  Transform* p = parent();
  // Undoes the parent's rotation: under a parent turned 90 degrees about z, a world turn of 120
  // degrees is stored as 30.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(glm::quat(glm::radians(d))); }

// Multiplies scales axis by axis and ignores rotation, so under a rotated parent with uneven scale
// the result is only an approximation.
glm::vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& l) const { return glm::vec3(localToWorldMatrix() * glm::vec4(l, 1.f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& w) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(w, 1.f));
}
// Applies rotation only, so the length is kept; TransformVector also applies scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& l) const { return rotation() * l; }
// The w of 0 drops the translation, while TransformPoint passes 1 to include it.
glm::vec3 Transform::TransformVector(const glm::vec3& l) const { return glm::vec3(localToWorldMatrix() * glm::vec4(l, 0.f)); }
glm::vec3 Transform::InverseTransformVector(const glm::vec3& w) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(w, 0.f));
}

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return go && go->parent_ ? go->parent_->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  GameObject* np = newParent ? newParent->gameObject() : nullptr;
  if (np == go->parent_) return;
  // IsChildOf walks up from newParent; finding this transform there means the move would close a
  // loop in the tree.
  if (np && (np == go || newParent->IsChildOf(this))) {
    Log::Error("Cannot parent an object under itself: " + go->name());
    return;
  }
  std::vector<std::unique_ptr<GameObject>>* from = nullptr;
  // The list that holds the owning pointer: the parent's children, or the scene's roots for a root
  // object.
  if (go->parent_) from = &go->parent_->children_;
  else if (go->scene_) from = &go->scene_->roots_;
  if (from == nullptr) {
    Log::Error("A detached root is owned by its creator and cannot be re-parented: " + go->name());
    return;
  }
  Scene* targetScene = np ? np->scene_ : go->scene_;
  if (targetScene == nullptr && np == nullptr) {
    if (Engine* e = Engine::Current()) targetScene = &e->scene();
  }
  glm::vec3 wPos{}, wScale{};
  glm::quat wRot{};
  // Read before the move, because all three are computed through the old parent.
  if (worldPositionStays) {
    wPos = position();
    wRot = rotation();
    wScale = lossyScale();
  }
  auto it = std::find_if(from->begin(), from->end(), [go](auto& p) { return p.get() == go; });
  // Ownership leaves the slot before the erase, which would otherwise destroy the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from->erase(it);
  go->parent_ = np;
  if (np) np->children_.push_back(std::move(owned));
  else targetScene->roots_.push_back(std::move(owned));
  if (go->scene_ != targetScene) go->SetSceneRecursive(targetScene);
  GameObject::NoteHierarchyChanged();
  MarkChanged();
  OnParentChanged();
  if (worldPositionStays) {
    SetRotation(wRot);
    glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.f);
    // Divides out the new parent's scale: a world scale of 2 under a parent scale of 4 is stored
    // as 0.5. An axis where the parent's scale is 0 takes the world value, avoiding a division by
    // zero.
    SetLocalScale(glm::vec3(ps.x != 0 ? wScale.x / ps.x : wScale.x, ps.y != 0 ? wScale.y / ps.y : wScale.y,
                            ps.z != 0 ? wScale.z / ps.z : wScale.z));
    SetPosition(wPos);
  }
  go->RefreshActive();
}

int Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(int index) const {
  GameObject* c = gameObject()->GetChild(index);
  return c ? c->transform() : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
  GameObject* c = gameObject()->FindChild(path);
  // A path that resolves to this very object counts as not found.
  return c && c != gameObject() ? c->transform() : nullptr;
}

namespace {
std::vector<std::unique_ptr<GameObject>>* Siblings(GameObject* go) {
  // The accessors give const lists, but reordering must move the owning pointers, hence the cast.
  // A detached root has no list and yields null.
  if (go->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->parent()->children());
  if (go->scene()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->scene()->roots());
  return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  auto* sib = Siblings(go);
  if (!sib) return 0;
  for (size_t i = 0; i < sib->size(); ++i)
    if ((*sib)[i].get() == go) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  auto* sib = Siblings(go);
  if (!sib || sib->empty()) return;
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(sib->size()) - 1);
  if (from == to) return;
  std::unique_ptr<GameObject> owned = std::move((*sib)[from]);
  sib->erase(sib->begin() + from);
  // The index is the final position, counted after the removal: moving A to 2 in A B C D leaves B
  // C D, then gives B C A D.
  sib->insert(sib->begin() + to, std::move(owned));
  GameObject::NoteHierarchyChanged();
}

void Transform::SetAsLastSibling() {
  auto* sib = Siblings(gameObject());
  if (sib) SetSiblingIndex(static_cast<int>(sib->size()) - 1);
}

// The walk starts at this transform, so it counts as a child of itself; a null argument gives
// false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent()) t = t->parent();
  return const_cast<Transform*>(t);
}

}  // namespace eng

#include "engine/core/ComponentRegistry.h"
namespace eng {
ENG_REGISTER_COMPONENT(Transform)
}
