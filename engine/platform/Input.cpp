/*
 * Keeps the process's input in one shared state that front ends push into and the engine reads
 * from. A pushed event is queued, updates the held state of its pointer at once, and is then shown
 * to the observer. Pointers and wheels leave their queues when taken, while keys pass through a
 * second list that BeginFrame fills, so BeginFrame has to run once per frame before keys are asked
 * about. Screen size changes go to the observer first and then to the listeners.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

namespace eng {

namespace {

// Updated on push, not on take, so it can be ahead of the events still waiting in the queue.
struct PointerState {
  bool down = false;
  glm::vec2 position{0, 0};
};

struct InputState {
  std::vector<PointerInput> pointers;
  std::vector<WheelInput> wheels;
  std::vector<KeyInput> pendingKeys;
  std::vector<KeyInput> frameKeys;
  std::map<int, PointerState> state;
  int width = 720;
  int height = 1280;
  std::function<void(const InputEvent&)> observer;
  std::vector<std::pair<int, std::function<void(int, int)>>> sizeListeners;
  // Starts at 1 because AddScreenSizeListener returns 0 for a listener it refused.
  int nextListener = 1;
};

// Built on first use, so code running during static initialisation can reach it whatever the order
// of the source files.
InputState& S() {
  static InputState s;
  return s;
}

[[maybe_unused]] const bool registeredReset = (RegisterProcessReset([] { Input::Reset(); }), true);

}  // namespace

// A Move leaves the down flag as it was, so hovering with an unpressed mouse changes only the
// position.
void Input::PushPointer(const PointerInput& p) {
  InputState& s = S();
  s.pointers.push_back(p);
  PointerState& st = s.state[p.pointerId];
  st.position = p.position;
  if (p.phase == PointerPhase::Down) st.down = true;
  else if (p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel) st.down = false;
  if (s.observer) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.pointer = p;
    s.observer(e);
  }
}

void Input::PushKey(KeyInput key) {
  InputState& s = S();
  s.pendingKeys.push_back(key);
  if (s.observer) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    s.observer(e);
  }
}

void Input::PushWheel(const WheelInput& w) {
  InputState& s = S();
  if (w.delta.x == 0 && w.delta.y == 0) return;
  s.wheels.push_back(w);
  if (s.observer) {
    InputEvent e;
    e.kind = InputEvent::Kind::Wheel;
    e.wheel = w;
    s.observer(e);
  }
}

std::vector<WheelInput> Input::TakeWheels() {
  std::vector<WheelInput> out;
  out.swap(S().wheels);
  return out;
}

namespace {
// "space" is left out because KeyName must give one name per key: Confirm is written as "enter",
// though KeyFromName reads both.
constexpr std::pair<KeyInput, const char*> kKeyNames[] = {
    {KeyInput::Back, "back"},         {KeyInput::PageUp, "pageup"}, {KeyInput::PageDown, "pagedown"},
    {KeyInput::Home, "home"},         {KeyInput::End, "end"},       {KeyInput::Up, "up"},
    {KeyInput::Down, "down"},         {KeyInput::Left, "left"},     {KeyInput::Right, "right"},
    {KeyInput::Confirm, "enter"},     {KeyInput::Delete, "delete"},
};
}  // namespace

const char* KeyName(KeyInput key) {
  for (const auto& [k, name] : kKeyNames)
    if (k == key) return name;
  return nullptr;
}

bool KeyFromName(const std::string& name, KeyInput& out) {
  if (name == "space") {  // the other key that confirms
    out = KeyInput::Confirm;
    return true;
  }
  for (const auto& [k, n] : kKeyNames)
    if (name == n) {
      out = k;
      return true;
    }
  return false;
}

std::vector<PointerInput> Input::TakePointers() {
  std::vector<PointerInput> out;
  out.swap(S().pointers);
  return out;
}

void Input::TakePointers(std::vector<PointerInput>& into) {
  // Without this the caller's old events would be swapped into the queue and delivered again.
  into.clear();
  into.swap(S().pointers);
}

// A key pushed after this call waits for the next frame. The swap leaves the previous frame's keys
// in pendingKeys, so they must be cleared or they would count as pressed again.
void Input::BeginFrame() {
  InputState& s = S();
  s.frameKeys.swap(s.pendingKeys);
  s.pendingKeys.clear();
}

bool Input::GetKeyDown(KeyInput key) {
  const auto& k = S().frameKeys;
  return std::find(k.begin(), k.end(), key) != k.end();
}

bool Input::pointerDown(int pointerId) {
  auto& st = S().state;
  auto it = st.find(pointerId);
  return it != st.end() && it->second.down;
}

glm::vec2 Input::pointerPosition(int pointerId) {
  auto& st = S().state;
  // A lookup with find does not add an entry for an id that was never pushed; such an id reads as
  // (0, 0).
  auto it = st.find(pointerId);
  return it != st.end() ? it->second.position : glm::vec2(0, 0);
}

int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }

// The size is stored before anyone is told, so a listener that asks screenWidth() gets the new
// value. Setting 720 x 1280 on a fresh state reports nothing, since that is the starting size.
void Input::SetScreenSize(int width, int height) {
  InputState& s = S();
  if (width <= 0 || height <= 0 || (width == s.width && height == s.height)) return;
  s.width = width;
  s.height = height;
  if (s.observer) {
    InputEvent e;
    e.kind = InputEvent::Kind::Resize;
    e.width = width;
    e.height = height;
    s.observer(e);
  }
  // A copy: a listener may add or remove listeners.
  const auto listeners = s.sizeListeners;
  // A listener removed during this round is still called in it, and one added waits for the next
  // change.
  for (const auto& [id, fn] : listeners) fn(width, height);
}

int Input::AddScreenSizeListener(std::function<void(int width, int height)> listener) {
  if (!listener) return 0;
  InputState& s = S();
  s.sizeListeners.emplace_back(s.nextListener, std::move(listener));
  return s.nextListener++;
}

void Input::RemoveScreenSizeListener(int id) {
  auto& l = S().sizeListeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& e) { return e.first == id; }), l.end());
}

void Input::SetApplicationPaused(bool paused) {
  InputState& s = S();
  if (s.observer) {
    InputEvent e;
    e.kind = paused ? InputEvent::Kind::Background : InputEvent::Kind::Foreground;
    s.observer(e);
  }
  if (Engine* engine = Engine::Current()) engine->SetApplicationPaused(paused);
}

void Input::SetObserver(std::function<void(const InputEvent&)> observer) { S().observer = std::move(observer); }

// Drops the observer and the size listeners too, and restarts their ids at 1, so an id from before
// a reset must not be used afterwards.
void Input::Reset() { S() = InputState{}; }

}  // namespace eng
