/*
 * Answers whether the groups on and above an object allow interaction or raycasts, and tells
 * keepers of group lists when groups come and go. Both questions share one upward walk and differ
 * only in the flag tested.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIWalk.h"

namespace eng {

namespace {
std::uint64_t g_groupsVersion = 1;
}  // namespace

// Selectables and canvases keep the groups above what they look after; they look again after these.
CanvasGroup::CanvasGroup() {
  SetUiRole(kUiCanvasGroup);
  ++g_groupsVersion;
  Canvas::NoteRaycastTargetsChanged();
}
CanvasGroup::~CanvasGroup() {
  ++g_groupsVersion;
  Canvas::NoteRaycastTargetsChanged();
}
std::uint64_t CanvasGroup::version() { return g_groupsVersion; }

void CanvasGroup::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("alpha", alpha);
  v("interactable", interactable);
  v("blocksRaycasts", blocksRaycasts);
  v("ignoreParentGroups", ignoreParentGroups);
}

namespace {
template <class Pred>
bool Allows(const GameObject* go, Pred flag) {
  // A refusal is tested before ignoreParentGroups, so a group that ignores its parents can still
  // refuse. All groups on that object are asked before the walk stops. With no enabled groups the
  // answer is yes.
  for (const GameObject* g = go; g; g = g->parent()) {
    bool stop = false;
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      if (!flag(*cg)) return false;
      if (cg->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return true;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  return Allows(go, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  return Allows(go, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

ENG_REGISTER_COMPONENT(CanvasGroup)

}  // namespace eng
