#pragma once
// The win celebration on the puzzle screen's "eff": turning rays behind the board, twinkling
// sparkles and a shower of confetti. It starts over each time its object is activated. With less
// motion (ReducedMotion) the rays, banner and sparkles stand still at their full size and there is
// no confetti.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

class Zemlo_WinEffect : public eng::Component {
 public:
  // The part that must stay behind the board (rays, sparkles) lives in a sibling under the board;
  // it is shown and hidden with this object.
  eng::Ref<eng::GameObject> backdrop;
  eng::Ref<eng::RectTransform> rays;
  eng::Ref<eng::RectTransform> banner;  // pops in with the rays
  float bannerScale = 1;                // its size once popped (the screen's layout sets it)
  std::vector<eng::Ref<eng::RectTransform>> sparkles;
  std::vector<eng::Ref<eng::RectTransform>> confetti;
  float raysSpeed = 30;     // degrees a second
  float popTime = 0.35f;    // rays and sparkles grow in over this many seconds
  float fallSpeed = 260;    // confetti, UI units a second
  float showerTime = 3.2f;  // confetti stops coming back to the top after this

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  float elapsed() const { return t_; }

 private:
  struct Piece {
    float x = 0, y = 0, vx = 0, vy = 0, spin = 0, angle = 0, sway = 0;
  };
  void Scatter(Piece& p, bool fromTop) const;
  float t_ = 0;
  bool calm_ = false;
  std::vector<Piece> pieces_;
};
