#pragma once
// Settings for a whole subtree: its alpha multiplies everything drawn below it, interactable false
// turns off every Selectable below it, blocksRaycasts false lets pointer rays pass through it.
// ignoreParentGroups stops the groups above from having a say.
#include <cstdint>

#include "engine/core/Component.h"

namespace eng {

class GameObject;

class CanvasGroup : public Component {
 public:
  CanvasGroup();
  ~CanvasGroup() override;
  void Fields(FieldVisitor& v) override;

  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // What the groups on go and above it allow.
  static bool AllowsInteraction(const GameObject* go);
  static bool AllowsRaycasts(const GameObject* go);
  // Grows whenever a group is created or goes, so a kept list of the groups above knows when to
  // look again (together with the hierarchy's version).
  static std::uint64_t version();
};

}  // namespace eng
