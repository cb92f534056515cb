// Destroy and Instantiate: the two operations that change which objects exist.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace eng {

struct ObjectAccess {
  static void Mark(Object* o) { o->MarkDestroyed(); }
};

namespace {
// Marks components and descendants but not go itself, which Destroy marks. It still descends into
// children that were destroyed earlier.
void MarkSubtree(GameObject* go) {
  for (auto& c : go->components())
    if (!c->destroyed()) ObjectAccess::Mark(c.get());
  for (auto& ch : go->children()) {
    if (!ch->destroyed()) ObjectAccess::Mark(ch.get());
    MarkSubtree(ch.get());
  }
}
}  // namespace

// Only marks and queues: Refs into the subtree read null at once, while the hooks and the deletion
// wait for FlushDestroys. The destroyed() test keeps a second call from queuing the same object
// twice.
void Destroy(GameObject* go) {
  if (go == nullptr || go->destroyed()) return;
  Engine* e = Engine::Current();
  if (go->scene() == nullptr || e == nullptr) {
    Log::Error("Destroy of an object outside the scene is ignored (its owner deletes it): " + go->name());
    return;
  }
  go->MarkDestroyed();
  MarkSubtree(go);
  go->pendingDestroy_ = true;
  e->QueueDestroy(go);
}

void Destroy(Component* c) {
  if (c == nullptr || c->destroyed()) return;
  if (!c->ticks()) {
    Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject");
    return;
  }
  Engine* e = Engine::Current();
  if (e == nullptr || c->gameObject() == nullptr || c->gameObject()->scene() == nullptr) {
    Log::Error("Destroy of a component outside the scene is ignored");
    return;
  }
  c->MarkDestroyed();
  e->QueueDestroy(c);
}

namespace {
// Starts at go itself: a component on or below a doomed object is left to DestroyObjectNow, which
// ends and frees it with the rest.
bool Covered(GameObject* go) {
  for (GameObject* g = go; g; g = g->parent())
    if (g->destroyed()) return true;
  return false;
}
// Starts at the parent, because a queued object is itself marked and would otherwise rule itself
// out.
bool HasDoomedAncestor(GameObject* go) {
  for (GameObject* g = go->parent(); g; g = g->parent())
    if (g->destroyed()) return true;
  return false;
}
}  // namespace

// The last calls a component gets: OnDisable if enabled, OnDestroy if it ever woke; its routines
// and delayed calls stop with it.
void Engine::EndComponent(Component* c) {
  // The flag drops before the hook runs, so a hook that leads back here does not get OnDisable
  // twice; destroyCalled_ does the same for OnDestroy.
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_ && !c->destroyCalled_) {
    c->destroyCalled_ = true;
    c->OnDestroy();
  }
  // Comes after the hooks, so a routine or delayed call they start is stopped too.
  StopRoutines(c);
  CancelDelayedCalls(c);
}

// An object's own components end before those of its children. The loops go by index and reread
// size() because a hook may add a component or child, and a reallocated vector would break
// iterators.
void Engine::RunDestroyHooks(GameObject* go, std::vector<Component*>& doomed) {
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    EndComponent(c);
    doomed.push_back(c);
  }
  for (size_t i = 0; i < go->children_.size(); ++i) RunDestroyHooks(go->children_[i].get(), doomed);
}

// The order matters: hooks run while the whole subtree is still in memory, live_ then drops its
// pointers, and only after that does erasing the owning unique_ptr free the subtree.
void Engine::DestroyObjectNow(GameObject* go) {
  std::vector<Component*> doomed;
  RunDestroyHooks(go, doomed);
  std::unordered_set<Component*> set(doomed.begin(), doomed.end());
  // Slots are nulled, not erased; FlushDestroys compacts the list once after its rounds.
  for (auto& c : live_)
    if (c && set.count(c)) c = nullptr;
  liveDirty_ = true;
  std::vector<std::unique_ptr<GameObject>>* from = go->parent_ ? &go->parent_->children_ : &scene_->roots_;
  auto it = std::find_if(from->begin(), from->end(), [go](auto& p) { return p.get() == go; });
  if (it != from->end()) from->erase(it);
}

void Engine::DestroyComponentNow(Component* c) {
  EndComponent(c);
  for (auto& l : live_)
    if (l == c) l = nullptr;
  liveDirty_ = true;
  auto& comps = c->gameObject_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void Engine::FlushDestroys() {
  // OnDestroy may destroy more; a few rounds settle any sane cascade.
  for (int round = 0; round < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
    // Taking the queues into locals lets hooks queue more destroys for the next round without
    // disturbing these loops. Whatever is left after 16 rounds stays queued for the next flush.
    auto objects = std::move(pendingObjects_);
    auto comps = std::move(pendingComponents_);
    pendingObjects_.clear();
    pendingComponents_.clear();
    // Components go before objects, since Covered follows object pointers that deleting objects
    // would leave dangling.
    for (Component* c : comps)
      if (!Covered(c->gameObject())) DestroyComponentNow(c);
    // Tops are chosen before the first object is deleted, for the same reason. If A and its child
    // B are both queued, only A is kept, and B is freed along with it.
    std::vector<GameObject*> tops;
    for (GameObject* g : objects)
      if (!HasDoomedAncestor(g)) tops.push_back(g);
    for (GameObject* g : tops) DestroyObjectNow(g);
  }
  if (liveDirty_) {
    std::erase(live_, nullptr);
    liveDirty_ = false;
  }
}

// ---- Instantiate ----

namespace {
using ObjectMap = std::unordered_map<const Object*, Object*>;

void CopyField(const FieldMeta& m, void* dst, const void* src, const ObjectMap& map) {
  switch (m.kind) {
    case FieldKind::Bool: *static_cast<bool*>(dst) = *static_cast<const bool*>(src); break;
    case FieldKind::Int: *static_cast<int*>(dst) = *static_cast<const int*>(src); break;
    case FieldKind::Float: *static_cast<float*>(dst) = *static_cast<const float*>(src); break;
    case FieldKind::String: *static_cast<std::string*>(dst) = *static_cast<const std::string*>(src); break;
    case FieldKind::Enum: m.setEnum(dst, m.getEnum(src)); break;
    case FieldKind::Vec2: *static_cast<glm::vec2*>(dst) = *static_cast<const glm::vec2*>(src); break;
    case FieldKind::Vec3: *static_cast<glm::vec3*>(dst) = *static_cast<const glm::vec3*>(src); break;
    case FieldKind::Vec4: *static_cast<glm::vec4*>(dst) = *static_cast<const glm::vec4*>(src); break;
    case FieldKind::Quat: *static_cast<glm::quat*>(dst) = *static_cast<const glm::quat*>(src); break;
    case FieldKind::Color: *static_cast<Color*>(dst) = *static_cast<const Color*>(src); break;
    case FieldKind::ObjectRef: {
      // A reference to something inside the copied hierarchy is turned to its counterpart in the
      // copy. One that points outside keeps its target, and a null or destroyed one becomes null.
      const Object* o = static_cast<const RefBase*>(src)->object();
      auto it = map.find(o);
      static_cast<RefBase*>(dst)->Set(it != map.end() ? it->second : o);
      break;
    }
    case FieldKind::Asset: m.setAsset(dst, m.getAsset(src)); break;
    case FieldKind::List: {
      std::size_t n = m.size(src);
      m.resize(dst, n);
      for (std::size_t i = 0; i < n; ++i) CopyField(*m.element, m.at(dst, i), m.at(const_cast<void*>(src), i), map);
      break;
    }
  }
}
}  // namespace

// Works in two passes: clone builds the hierarchy and fills map, then the fields are copied. A
// reference may point to an object cloned later, so fields have to wait until the map is complete.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (original == nullptr || original->destroyed()) {
    Log::Error("Instantiate of a missing object");
    return nullptr;
  }
  ObjectMap map;
  std::vector<std::pair<Component*, Component*>> pairs;
  // Build the copy detached, so nothing runs until every field is in place.
  std::function<std::unique_ptr<GameObject>(const GameObject*)> clone = [&](const GameObject* src) {
    auto g = std::unique_ptr<GameObject>(new GameObject(src->name(), src->rectTransform() != nullptr));
    g->layer_ = src->layer_;
    g->activeSelf_ = src->activeSelf_;
    map[src] = g.get();
    map[src->transform_] = g->transform_;
    pairs.emplace_back(src->transform_, g->transform_);
    for (auto& c : src->components_) {
      // The GameObject constructor has already made the copy's transform, so only its fields need
      // copying.
      if (c.get() == src->transform_ || c->destroyed()) continue;
      // typeid on a polymorphic reference gives the runtime type, so a derived component is
      // recreated as itself.
      const Component& original = *c;
      std::unique_ptr<Component> copy = ComponentRegistry::CreateByType(std::type_index(typeid(original)));
      if (!copy) {
        Log::Error("Instantiate: component type " + ComponentRegistry::NameOf(typeid(original)) + " on " + src->name() +
                   " is not registered and was not copied");
        continue;
      }
      copy->gameObject_ = g.get();
      map[c.get()] = copy.get();
      pairs.emplace_back(c.get(), copy.get());
      g->components_.push_back(std::move(copy));
    }
    for (auto& ch : src->children_) {
      if (ch->destroyed()) continue;
      auto cc = clone(ch.get());
      cc->parent_ = g.get();
      g->children_.push_back(std::move(cc));
    }
    return g;
  };
  std::unique_ptr<GameObject> root = clone(original);
  FieldCollector a, b;
  for (auto& [src, dst] : pairs) {
    a.slots.clear();
    b.slots.clear();
    src->Fields(a);
    dst->Fields(b);
    // Source and copy have the same type and list their fields through the same code, so slot i is
    // the same field in both.
    for (size_t i = 0; i < a.slots.size() && i < b.slots.size(); ++i)
      CopyField(*a.slots[i].meta, b.slots[i].field, a.slots[i].field, map);
  }
  // The transforms' fields were written behind their setters.
  root->transform_->MarkChanged();

  glm::vec3 wPos{}, wScale{};
  glm::quat wRot{};
  if (worldPositionStays) {
    wPos = original->transform_->position();
    wRot = original->transform_->rotation();
    wScale = original->transform_->lossyScale();
  }
  GameObject* go = root.get();
  Scene* scene = nullptr;
  if (parent != nullptr) {
    GameObject* p = parent->gameObject();
    go->parent_ = p;
    scene = p->scene_;
    p->children_.push_back(std::move(root));
  } else {
    Engine* e = Engine::Current();
    if (e == nullptr) {
      Log::Error("Instantiate without a parent needs a running Engine");
      return nullptr;
    }
    scene = &e->scene();
    scene->roots_.push_back(std::move(root));
  }
  go->SetSceneRecursive(scene);
  if (worldPositionStays) {
    go->transform_->SetRotation(wRot);
    glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.f);
    // A world scale of 2 under a parent scale of 4 gives a local 0.5. The 1e-6 floor avoids
    // dividing by a zero parent scale.
    go->transform_->SetLocalScale(wScale / glm::max(ps, glm::vec3(1e-6f)));
    go->transform_->SetPosition(wPos);
  }
  // Comes last, so the hooks it runs find the fields, scene and pose in place.
  go->RefreshActive();
  return go;
}

}  // namespace eng
