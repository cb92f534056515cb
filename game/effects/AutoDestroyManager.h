#pragma once
// Destroys scene objects after a number of seconds, counted in fixed steps; the count pauses while
// gameEngine (when set) is stopped.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/shell/KelGame.h"
#include "game/shell/SingerMonoObject.h"

class AutoDestroyManager : public SingerMonoObject<AutoDestroyManager> {
 public:
  eng::Ref<KelGame> gameEngine;
  std::vector<eng::Ref<eng::GameObject>> go_dic;
  std::vector<float> sec_dic;
  std::vector<int> waitToAutoDestroy;  // indexes that ran out in the last step

  void Fields(eng::FieldVisitor& v) override;
  // Destroys go after second seconds; a go already waiting gets the new time instead.
  void Add(float second, eng::GameObject* go);
  void Add(float second, eng::Component* com);
  void FixedUpdate() override;
};
