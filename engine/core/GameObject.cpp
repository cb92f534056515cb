/*
 * Builds the object tree and turns changes in activity into component lifecycle calls. Parents own
 * their children, the scene owns the roots, and each object owns its components, so the raw
 * pointers handed out here do not own anything. Create, SetActive and parent changes in activity
 * all meet in RefreshActive, which works out the effective state and runs Awake, OnEnable or
 * OnDisable down the tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(std::string name, bool rect) : Object(std::move(name)) {
  std::unique_ptr<Transform> t;
  if (rect) t = std::make_unique<RectTransform>();
  else t = std::make_unique<Transform>();
  // transform_ is a plain pointer into components_, which owns the Transform.
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, so no child outlives the parent it points to.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent, bool rect) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), rect));
  GameObject* go = owned.get();
  if (parent != nullptr) {
    GameObject* p = parent->gameObject();
    go->parent_ = p;
    go->scene_ = p->scene_;
    p->children_.push_back(std::move(owned));
  } else {
    // A root needs a running Engine, since Get() aborts without one; a child takes its scene from
    // its parent.
    Scene& scene = Engine::Get().scene();
    go->scene_ = &scene;
    scene.roots_.push_back(std::move(owned));
  }
  // Must come after linking, because RefreshActive reads both scene_ and parent_.
  go->RefreshActive();
  return go;
}

// Joins no scene and skips RefreshActive, so no Awake runs here and the caller owns the result.
std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name, bool rect) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name), rect));
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (auto& c : children_) c->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (!destroyed()) RefreshActive();
}

void GameObject::DontDestroyOnLoad() {
  if (parent_ != nullptr) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + name());
    return;
  }
  dontDestroyOnLoad_ = true;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void GameObject::RefreshActive() {
  bool now = activeSelf_ && !destroyed() && scene_ != nullptr && (parent_ == nullptr || parent_->activeInHierarchy_);
  // Children depend only on this combined state, so if it is unchanged the whole subtree can be
  // skipped. For example, SetActive(true) under an inactive parent stops here.
  if (now == activeInHierarchy_) return;
  // Set before any hook runs, so a hook that calls SetActive re-enters with the current state; the
  // loop below stops if Awake deactivates the object.
  activeInHierarchy_ = now;
  Engine* engine = Engine::Current();
  if (now) {
    // Index loop: Awake may add components.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      Component* c = components_[i].get();
      if (c->destroyed() || !c->ticks()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        if (engine) engine->RegisterLive(c);
        c->Awake();
      }
      // Awake may have changed everything tested here. If it calls SetEnabled(false) and then
      // SetEnabled(true), the second call already runs OnEnable, and enableCalled_ prevents a
      // repeat.
      if (c->enabled_ && !c->enableCalled_ && activeInHierarchy_ && !c->destroyed()) {
        c->enableCalled_ = true;
        c->OnEnable();
      }
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
      // Routines end with their object's activity, as delayed calls do not.
      if (engine && c->awoken_) engine->StopRoutines(c);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

// Takes ownership; a refused second Transform is destroyed on return. On an inactive object the
// component is only stored, and its Awake waits until RefreshActive finds the object active.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
  if (!c) return nullptr;
  if (dynamic_cast<Transform*>(c.get()) != nullptr) {
    Log::Error("A GameObject has exactly one Transform: " + name());
    return nullptr;
  }
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (activeInHierarchy_ && !destroyed()) {
    raw->awoken_ = true;
    if (Engine* e = Engine::Current()) e->RegisterLive(raw);
    raw->Awake();
    if (raw->enabled_ && activeInHierarchy_ && !raw->destroyed() && !raw->enableCalled_) {
      raw->enableCalled_ = true;
      raw->OnEnable();
    }
  }
  return raw;
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

// Walks one name per level and skips empty parts, so "/Body/Wheel" and "Body/Wheel" give the same
// result. The first live child with a matching name is taken without backtracking: if two children
// are called Body, only the first is searched for Wheel.
GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) {
      const GameObject* next = nullptr;
      for (auto& ch : cur->children_)
        if (!ch->destroyed() && ch->name() == part) {
          next = ch.get();
          break;
        }
      if (next == nullptr) return nullptr;
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::Find(const std::string& name, bool includeInactive) {
  Engine* e = Engine::Current();
  return e ? e->scene().Find(name, includeInactive) : nullptr;
}

}  // namespace eng
