/*
 * Lays out one subtree in four walks and answers size queries for single objects. Widths are
 * gathered and set before heights are gathered, so an element can work out its height from the
 * width it has just been given. The walks do not enter inactive objects and pass over disabled or
 * destroyed components. The size getters share one lookup that merges the layout elements on an
 * object by priority.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutElement.h"

namespace eng {

namespace {

bool Usable(const Component* c) { return c->enabled() && !c->destroyed(); }

// Sizes are gathered children first, so a group sees its children's values.
void CalculateInput(GameObject* go, bool vertical) {
  if (!go->activeInHierarchy()) return;
  for (auto& ch : go->children()) CalculateInput(ch.get(), vertical);
  for (auto& c : go->components())
    if (Usable(c.get()))
      if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) {
        if (vertical)
          e->CalculateLayoutInputVertical();
        else
          e->CalculateLayoutInputHorizontal();
      }
}

// Controllers run parents first; on one object the self controllers (fitters) before the groups.
void SetLayout(GameObject* go, bool vertical) {
  if (!go->activeInHierarchy()) return;
  // Two passes make the order independent of how the components are listed: the first runs only
  // self controllers, the second only the others, which then see the rect already resized.
  for (int pass = 0; pass < 2; ++pass)
    for (auto& c : go->components())
      if (Usable(c.get()))
        if (auto* ctl = dynamic_cast<ILayoutController*>(c.get())) {
          const bool self = dynamic_cast<ILayoutSelfController*>(ctl) != nullptr;
          if (self != (pass == 0)) continue;
          if (vertical)
            ctl->SetLayoutVertical();
          else
            ctl->SetLayoutHorizontal();
        }
  for (auto& ch : go->children()) SetLayout(ch.get(), vertical);
}

// Here which is 0 for minimum, 1 for preferred and anything else for flexible. Negative values
// drop out before priorities are compared, so a high-priority element without an opinion leaves
// the choice to the others. With 64 at priority 0 and 100 at priority 1 the result is 100; if the
// second reports -1, it is 64. Equal priorities take the larger value.
float Get(const RectTransform* rect, int axis, int which) {
  if (rect == nullptr || rect->gameObject() == nullptr) return 0;
  float best = -1;
  // Starts very low so that elements with a negative priority still count.
  int bestPriority = -1000000;
  for (auto& c : rect->gameObject()->components()) {
    if (!Usable(c.get())) continue;
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (e == nullptr) continue;
    const float v = which == 0   ? (axis == 0 ? e->minWidth() : e->minHeight())
                    : which == 1 ? (axis == 0 ? e->preferredWidth() : e->preferredHeight())
                                 : (axis == 0 ? e->flexibleWidth() : e->flexibleHeight());
    if (v < 0) continue;
    if (e->layoutPriority() > bestPriority) {
      bestPriority = e->layoutPriority();
      best = v;
    } else if (e->layoutPriority() == bestPriority) {
      best = std::max(best, v);
    }
  }
  return std::max(best, 0.f);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (root == nullptr || root->gameObject() == nullptr) return;
  GameObject* go = root->gameObject();
  CalculateInput(go, false);
  SetLayout(go, false);
  CalculateInput(go, true);
  SetLayout(go, true);
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) { return Get(rect, axis, 0); }

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  // A minimum of 80 with a preferred size of 50 gives 80.
  return std::max(Get(rect, axis, 0), Get(rect, axis, 1));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) { return Get(rect, axis, 2); }

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  if (rect == nullptr || rect->gameObject() == nullptr) return false;
  // One enabled element with the flag is enough; a disabled one leaves the object in the layout.
  for (LayoutElement* e : rect->gameObject()->GetComponents<LayoutElement>())
    if (e->enabled() && e->ignoreLayout) return true;
  return false;
}

}  // namespace eng
