/*
 * Searches the tree of live objects by name, depth first in root and child order, and clears out
 * the roots at a scene change.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

Scene::Scene() = default;
Scene::~Scene() = default;

namespace {
GameObject* FindIn(GameObject* go, const std::string& name, bool includeInactive) {
  // A skipped object hides its whole subtree, even children that are active themselves.
  if (go->destroyed() || (!includeInactive && !go->activeSelf())) return nullptr;
  if (go->name() == name) return go;
  for (auto& ch : go->children())
    if (GameObject* hit = FindIn(ch.get(), name, includeInactive)) return hit;
  return nullptr;
}
}  // namespace

GameObject* Scene::Find(const std::string& name, bool includeInactive) const {
  for (auto& r : roots_)
    if (GameObject* hit = FindIn(r.get(), name, includeInactive)) return hit;
  return nullptr;
}

void Scene::Unload() {
  // Collected first, so the loop over roots_ does not depend on what Destroy does to that list.
  std::vector<GameObject*> doomed;
  for (auto& r : roots_)
    if (!r->dontDestroyOnLoad()) doomed.push_back(r.get());
  for (GameObject* g : doomed) Destroy(g);
}

}  // namespace eng
