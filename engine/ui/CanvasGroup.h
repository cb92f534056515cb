#pragma once
// Settings for a whole subtree: its alpha multiplies everything drawn below it, interactable false
// turns off every Selectable below it, blocksRaycasts false lets pointer rays pass through it.
// ignoreParentGroups stops the groups above from having a say.
#include "engine/core/Component.h"

namespace eng {

class GameObject;

class CanvasGroup : public Component {
 public:
  void Fields(FieldVisitor& v) override;

  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // What the groups on go and above it allow.
  static bool AllowsInteraction(const GameObject* go);
  static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace eng
