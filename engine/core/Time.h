#pragma once
// Frame clock, as the loop sets it at the start of each frame.
namespace eng {

class Time {
 public:
  static float deltaTime();          // seconds of this frame (scaled); fixedDeltaTime inside FixedUpdate
  static float unscaledDeltaTime();
  static float fixedDeltaTime();     // 0.02 s
  static float time();               // seconds since start (scaled)
  static float unscaledTime();
  static float fixedTime();
  static int frameCount();           // 1 on the first frame
  static float timeScale();
  static void SetTimeScale(float scale);
  static bool inFixedStep();
};

}  // namespace eng
