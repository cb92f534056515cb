/*
 * Hands out explosion effects from the object pool and takes them back, with the effect id
 * deciding which pool is used. GetBown loads the template, draws a copy from the pool, places it
 * and stamps the id on its marker; ReturnPool reads that id to find the pool again. The ids list
 * remembers which pools have been asked for, so ReturnEffectsToPool can go through them.
 */
#include "game/effects/BownManager.h"

#include <algorithm>

#include "game/effects/BownEffect.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/AssetsManager.h"
#include "game/shell/GameObjectPoolManager.h"
#include "game/ui/input/UtilsGameObject.h"

ENG_REGISTER_COMPONENT(BownEffect)

void BownEffect::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("id", id);
}

void BownManager::Init(eng::Transform* p, int depth) {
  parent = p;
  effDepth = depth;
}

eng::GameObject* BownManager::GetBown(int id, const glm::vec3& pos, bool isLocal) {
  // Recorded before loading, so an id without a template is listed too; the search keeps each id
  // in the list once.
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  eng::GameObject* source = AssetsManager::inst().LoadObject(path + std::to_string(id), false);
  eng::GameObject* go = GameObjectPoolManager::inst()->GetGameObjectFromPool(source, PoolKey(id), nullptr);
  if (go == nullptr) {
    eng::Log::Error("没有对应ID的爆炸效果");
    return nullptr;
  }
  eng::Transform* p = parent.get();
  // The parent is set before the position because a local position is measured against it.
  UtilsGameObject::SetParent(go, p ? p->gameObject() : nullptr, true);
  UtilsGameObject::SetPosition(go, pos, isLocal);
  // A template without the marker still gets one, so the effect can always be returned by id.
  if (BownEffect* ef = UtilsGameObject::MayComponent<BownEffect>(go)) ef->id = id;
  return go;
}

void BownManager::ReturnPool(BownEffect* ef) {
  if (ef == nullptr || ef->destroyed() || ef->gameObject() == nullptr) return;
  GameObjectPoolManager::inst()->ReturnGameObjectPool(ef->gameObject(), PoolKey(ef->id));
}

void BownManager::ReturnEffectsToPool() {
  for (int id : ids) GameObjectPoolManager::inst()->ReturnAllObjes(PoolKey(id));
}
