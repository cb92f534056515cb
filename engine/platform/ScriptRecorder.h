#pragma once
// Writes a session's input as an input script (see ScriptPlayer.h) that replays it frame for frame:
// down/move/up of the first pointer (mouse or first finger), key back, background and foreground,
// and the screen size (first as it is at Start, then each change) as resize lines, with waits for
// the time between the frames they happened in. Moves while nothing is pressed
// (a mouse hovering) are left out. Every line is flushed as it is written, so a session that
// crashes still leaves its script.
//
// Call BeginFrame(dt) once per frame before that frame's input is pushed (before the backend pumps
// its events and before a script player's Step), and Finish() at the end: it writes the wait up to
// the last frame, so a replay runs exactly as many frames.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/Input.h"

namespace eng {

class ScriptRecorder {
 public:
  ScriptRecorder() = default;
  ~ScriptRecorder();
  ScriptRecorder(const ScriptRecorder&) = delete;
  ScriptRecorder& operator=(const ScriptRecorder&) = delete;

  // Opens the file and starts watching Input; false (with an error line) when it cannot write.
  bool Start(const std::filesystem::path& file);
  void BeginFrame(double dt);
  void Finish();
  bool recording() const { return out_ != nullptr; }

  // What the Input observer calls; public for tests.
  void Observe(const InputEvent& e);

 private:
  void Line(const std::string& text);
  void WaitUntilNow();

  std::FILE* out_ = nullptr;
  int frames_ = 0;
  double now_ = 0;      // start time of the current frame
  double lastDt_ = 0;
  double written_ = 0;  // time the script has reached so far
  bool pressed_ = false;
};

}  // namespace eng
