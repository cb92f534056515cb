#pragma once
// The "reduce motion" setting: slides, bounces and confetti give way to a screen that is simply
// there. Until the player chooses, it follows the device's preference (a browser's
// prefers-reduced-motion); the choice is stored under "<product>_reduceMotion" (1 on, 0 off).
namespace eng {
class Tweener;
}

class ReducedMotion {
 public:
  static bool On();
  // Whether the player has chosen (the device's preference no longer counts).
  static bool Chosen();
  static void Set(bool on);
  // Readies a tween for playing: its own duration and delay normally, none with less motion (it
  // lands on its end pose at the next frame, and its finish callbacks run as before).
  static void Fit(eng::Tweener* tw);
};
