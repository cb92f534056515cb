#pragma once
// Raw input as the backend delivers it, queued until the event system reads it at the input stage of
// the frame. Positions are screen pixels with the origin at the bottom-left and y up.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerInput {
  int pointerId = 0;  // one id per finger; the mouse is 0
  PointerPhase phase = PointerPhase::Down;
  glm::vec2 position{0, 0};
};

// A turn of the mouse wheel or a touchpad's two-finger scroll over a screen point (engine pixels,
// origin bottom-left). `delta` counts wheel notches (fractions from a touchpad): y > 0 is away from
// the player (towards the top of a list), x > 0 to the right.
struct WheelInput {
  glm::vec2 position{0, 0};
  glm::vec2 delta{0, 0};
};

// DebugOverlay toggles the diagnostic overlays of test builds (F2 on desktop). The others are the
// desktop's keys for moving through a screen: page and arrow keys, Home and End, and Confirm (Enter,
// keypad Enter or Space), which presses a dialog's default button.
enum class KeyInput { Back, DebugOverlay, PageUp, PageDown, Home, End, Up, Down, Left, Right, Confirm, Delete };

// The script and recorder name of a key ("back", "pagedown", "enter", ...); none for DebugOverlay,
// which belongs to the tester rather than to a session.
const char* KeyName(KeyInput key);
// The key of a script name; false for a name no key has.
bool KeyFromName(const std::string& name, KeyInput& out);

// One thing a front end (or an input script) delivered, as a session recorder sees it.
struct InputEvent {
  enum class Kind { Pointer, Key, Background, Foreground, Resize, Wheel };
  Kind kind = Kind::Pointer;
  PointerInput pointer;
  WheelInput wheel;
  KeyInput key = KeyInput::Back;
  int width = 0;  // Resize: the new screen size
  int height = 0;
};

class Input {
 public:
  static void PushPointer(const PointerInput& p);
  static void PushKey(KeyInput key);
  static void PushWheel(const WheelInput& w);
  // Taken once per frame by the event system (pointers, wheels) and by whoever polls keys.
  static std::vector<PointerInput> TakePointers();
  // The same into `into` (emptied first), whose room the queue keeps for the next frame's pointers.
  static void TakePointers(std::vector<PointerInput>& into);
  static std::vector<WheelInput> TakeWheels();
  // Keys pressed since the previous frame; GetKeyDown stays true for the frame it was read in.
  static void BeginFrame();
  static bool GetKeyDown(KeyInput key);
  static bool pointerDown(int pointerId = 0);
  static glm::vec2 pointerPosition(int pointerId = 0);
  static int screenWidth();
  static int screenHeight();
  // A new size (not the same one again) reaches the observer and then every size listener.
  static void SetScreenSize(int width, int height);
  // Called with the new size, in the order added, whenever the screen size changes.
  static int AddScreenSizeListener(std::function<void(int width, int height)> listener);
  static void RemoveScreenSizeListener(int id);
  // The app going to the background (true) or coming back: tells the engine at once.
  static void SetApplicationPaused(bool paused);
  // Sees every pointer, key and background/foreground change as it is pushed (null: none).
  static void SetObserver(std::function<void(const InputEvent&)> observer);
  static void Reset();
};

}  // namespace eng
