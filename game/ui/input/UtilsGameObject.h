#pragma once
// Null-tolerant helpers on scene objects: every operation does nothing (or returns none) when its
// object is missing, so callers holding a possibly dead Ref need no checks of their own.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UtilsGameObject {
 public:
  // A copy of go: under go's parent when sameParent and go has one, else a root of the scene.
  static eng::GameObject* Clone(eng::GameObject* go, bool sameParent = false);
  static void SetEnabled(eng::Component* wid, bool flag);
  static void SetActive(eng::GameObject* go, bool isActive);
  static void SetActive(eng::Component* com, bool isActive);
  // Moves go under parent keeping its local position and scale; with isSameLayer go (not its
  // children) takes the parent's layer.
  static void SetParent(eng::GameObject* go, eng::GameObject* parent, bool isSameLayer = true);
  // Names from the scene root down to go, joined by "/"; "" for a missing object.
  static std::string GetScenePath(eng::GameObject* go);
  // The T on go, added when there is none.
  template <class T>
  static T* MayComponent(eng::GameObject* go) {
    if (go == nullptr || go->destroyed()) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }
  static void SetPosition(eng::GameObject* go, const glm::vec3& pos, bool isLocal);
};
