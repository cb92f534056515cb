#pragma once
// The UI root: one canvas (from the template "UI/UIEngine") whose children are the window root
// "windows", the message layer "message" and the input-blocking overlay "top". Init also sets
// the design-space size that every size conversion uses, and it follows the screen's size from
// then on (a resized window): FollowScreenSize is the one place that recomputes it.
#include "engine/core/GameObject.h"
#include "game/shell/SingerObject.h"

namespace eng {
class CanvasScaler;
}

class UIManager : public SingerObject<UIManager> {
 public:
  eng::Ref<eng::GameObject> root;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  eng::Ref<eng::CanvasScaler> scaler;
  float w = 0;
  float h = 0;

  static constexpr const char* RootPath = "UI/UIEngine";

  // Builds the UI root once; later calls do nothing.
  void Init();
  // Sets ScreenWidth x ScreenHeight for the screen's current size and brings the canvases to it at
  // once; when the design size changed, every window in the stack lays itself out again
  // (DoScreenSizeChange).
  void FollowScreenSize();

  // The design-space size for a screen of screenWidth x screenHeight pixels. Without a scaler it
  // is the screen size; a match factor up to 0.5 keeps the reference width, above it the height.
  // With expand (the scaler's Expand mode) the side that is shorter for its reference keeps it: a
  // portrait phone keeps the width, a window wider than the design the height.
  struct DesignSize {
    int width;
    int height;
  };
  static DesignSize ComputeDesignSize(bool hasScaler, float match, float refWidth, float refHeight, int screenWidth,
                                      int screenHeight, bool expand = false);

 private:
  int sizeListener_ = 0;
};
