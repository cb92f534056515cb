#pragma once
// A node of the scene: a name, a layer, an active flag, a Transform, components and children.
// A GameObject owns its components and its children; the scene owns its root objects.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"

namespace eng {

class Scene;
class Transform;
class RectTransform;

class GameObject : public Object {
 public:
  // Creates an active object under parent, or as a root of the current scene when parent is null.
  // With rect set its transform is a RectTransform (as every object under a canvas has).
  static GameObject* Create(std::string name, Transform* parent = nullptr, bool rect = false);
  // An object outside any scene (a template); its components never run. Owned by the caller.
  static std::unique_ptr<GameObject> CreateDetached(std::string name, bool rect = false);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  RectTransform* rectTransform() const;
  Scene* scene() const { return scene_; }
  GameObject* parent() const { return parent_; }

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  // Survives scene changes (roots only: a child goes with its root).
  void DontDestroyOnLoad();
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  // Components. AddComponent runs Awake and OnEnable at once when the object is live and active.
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return AttachComponent(std::move(c)); }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
      if (ch->destroyed() || (!includeInactive && !ch->activeSelf_)) continue;
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Children in sibling order.
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // "a/b/c" below this object; null when any step is missing.
  GameObject* FindChild(const std::string& path) const;

  // First object of that name anywhere in the current scene, roots first, depth first.
  static GameObject* Find(const std::string& name, bool includeInactive = false);

  // Grows whenever an object moves in the hierarchy (a new parent or sibling place), so what is
  // kept about an object's ancestors or drawing order knows when to look again.
  static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }
  static void NoteHierarchyChanged() { ++hierarchyVersion_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  GameObject(std::string name, bool rect);
  Component* AttachComponent(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_)
      if (!ch->destroyed()) ch->CollectInChildren<T>(out, includeInactive);
  }
  // Recomputes activeInHierarchy down the subtree and runs the lifecycle hooks that follow.
  void RefreshActive();
  void SetSceneRecursive(Scene* scene);

  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  int layer_ = Layers::Default;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dontDestroyOnLoad_ = false;
  bool pendingDestroy_ = false;
  static inline std::uint64_t hierarchyVersion_ = 1;
  friend void Destroy(GameObject*);
  friend GameObject* Instantiate(const GameObject*, Transform*, bool);
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace eng
