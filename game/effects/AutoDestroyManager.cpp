/*
 * Keeps a countdown for each waiting object and destroys the object when its time runs out. Add
 * fills two parallel lists, go_dic and sec_dic, in which equal indexes belong together, so they
 * must grow and shrink as a pair. FixedUpdate lowers the times, collects the expired indexes and
 * then removes them.
 */
#include "game/effects/AutoDestroyManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

ENG_REGISTER_COMPONENT(AutoDestroyManager)

void AutoDestroyManager::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("gameEngine", gameEngine);
  v("go_dic", go_dic);
  v("sec_dic", sec_dic);
}

void AutoDestroyManager::Add(float second, eng::GameObject* go) {
  if (go == nullptr || go->destroyed()) return;
  for (std::size_t i = 0; i < go_dic.size(); ++i)
    if (go_dic[i].get() == go) {
      sec_dic[i] = second;
      return;
    }
  go_dic.emplace_back(go);
  sec_dic.push_back(second);
}

void AutoDestroyManager::Add(float second, eng::Component* com) {
  if (com == nullptr || com->destroyed()) return;
  Add(second, com->gameObject());
}

void AutoDestroyManager::FixedUpdate() {
  // With no gameEngine set, the countdown always runs.
  if (const KelGame* g = gameEngine.get(); g != nullptr && g->status == KelGame::GameStatus::Stop) return;
  waitToAutoDestroy.clear();
  const float dt = eng::Time::fixedDeltaTime();
  for (std::size_t i = 0; i < sec_dic.size(); ++i) {
    sec_dic[i] -= dt;
    // With a step of 0.02, a time of 0.05 goes to 0.03, 0.01 and -0.01 and expires on the third
    // step. A time of zero or less expires on the next counted step.
    if (sec_dic[i] <= 0) waitToAutoDestroy.push_back(static_cast<int>(i));
  }
  // From the back, so the indexes still to remove stay valid.
  for (auto it = waitToAutoDestroy.rbegin(); it != waitToAutoDestroy.rend(); ++it) {
    const auto i = static_cast<std::size_t>(*it);
    eng::GameObject* go = go_dic[i].get();
    go_dic.erase(go_dic.begin() + static_cast<std::ptrdiff_t>(i));
    sec_dic.erase(sec_dic.begin() + static_cast<std::ptrdiff_t>(i));
    // The object may have been destroyed elsewhere while waiting; its entry is then just dropped.
    if (go != nullptr && !go->destroyed()) eng::Destroy(go);
  }
}
