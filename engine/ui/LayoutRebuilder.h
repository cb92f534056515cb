#pragma once
// Runs layout on a subtree at once: element sizes bottom-up and controllers top-down, widths first,
// then heights. Drawing runs it on every canvas each frame; call it yourself when you need sizes or
// positions in the same frame you changed the content (ListView does, before sizing its content).
// LayoutUtility reads the combined sizes of one object the way a layout group sees them.
#include "engine/ui/LayoutInterfaces.h"

namespace eng {

class RectTransform;

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

class LayoutUtility {
 public:
  // axis 0: width, 1: height. Without any element the sizes are 0.
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);  // never below the minimum
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  // True when a LayoutElement with ignoreLayout is on the object.
  static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace eng
