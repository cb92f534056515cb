#pragma once
// Behaviour attached to a GameObject. The engine calls, in this order over a component's life:
// Awake, OnEnable, Start (before its first Update), FixedUpdate / Update / LateUpdate each frame,
// OnDisable, OnDestroy; OnApplicationPause when the app goes to or returns from the background.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // The object's name: components share their object's name.
  const std::string& objectName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Serialized fields; a subclass calls its base first, then lists its own.
  virtual void Fields(FieldVisitor& v);
  // The name prefabs use for this type (registered name, or the class name).
  std::string TypeName() const;

  // Delayed calls, cancelled when this component is destroyed. Returns an id for CancelInvoke.
  std::uint64_t Invoke(float seconds, std::function<void()> fn);
  void CancelInvoke(std::uint64_t id);
  void CancelInvoke();
  bool IsInvoking() const;

  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}

  // Transforms take no part in the frame loop.
  virtual bool ticks() const { return true; }

  // Which parts of a drawn node this component is (bits a subclass sets; see UIWalk.h). The UI
  // walk asks every component of every node twice a frame, so it reads a byte, not a cast.
  std::uint8_t uiRole() const { return uiRole_; }

 protected:
  void SetUiRole(std::uint8_t role) { uiRole_ = role; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyCalled_ = false;
  std::uint8_t uiRole_ = 0;
  friend void Destroy(Component*);
  friend GameObject* Instantiate(const GameObject*, Transform*, bool);
};

}  // namespace eng
