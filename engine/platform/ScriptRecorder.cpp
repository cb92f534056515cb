/*
 * Turns observed input events into lines of a replayable text script. Start opens the file, writes
 * the screen size and registers Observe with Input. BeginFrame moves a frame clock, and Observe
 * brings the script up to that clock with a wait before it writes the event's command. A null out_
 * means nothing is being recorded, and Observe, Line and Finish then return at once.
 */
#include "engine/platform/ScriptRecorder.h"

#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {

std::string Coord(float v) {
  char buf[32];
  // Whole values print without a fraction (12.0 gives "12", 12.5 gives "12.5"); the size limit
  // keeps the cast to int in range.
  if (v == std::round(v) && std::fabs(v) < 1e7f) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
  else std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));  // reads back to the same float
  return buf;
}

}  // namespace

ScriptRecorder::~ScriptRecorder() { Finish(); }

bool ScriptRecorder::Start(const std::filesystem::path& file) {
  Finish();
  out_ = std::fopen(file.string().c_str(), "w");
  if (out_ == nullptr) {
    Log::Error("Cannot record input to " + file.string());
    return false;
  }
  frames_ = 0;
  now_ = lastDt_ = written_ = 0;
  pressed_ = false;
  Line("# recorded input: coordinates from the top-left, as in a screenshot");
  // The screen the coordinates belong to (a window may have been shrunk to fit its display).
  Line("resize " + std::to_string(Input::screenWidth()) + " " + std::to_string(Input::screenHeight()));
  // The observer holds a raw this, so Finish, which the destructor also runs, has to remove it
  // before the object goes.
  Input::SetObserver([this](const InputEvent& e) { Observe(e); });
  return true;
}

void ScriptRecorder::BeginFrame(double dt) {
  // A frame starts when the previous one's dt has passed: with dts of 0.01, 0.02 and 0.03 the
  // frames start at 0, 0.01 and 0.03.
  if (frames_ > 0) now_ += lastDt_;
  lastDt_ = dt;
  ++frames_;
}

void ScriptRecorder::Line(const std::string& text) {
  if (out_ == nullptr) return;
  std::fputs(text.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void ScriptRecorder::WaitUntilNow() {
  // Further events in the same frame find written_ already at now_ and add no second wait.
  if (now_ <= written_ + 1e-9) return;
  char buf[48];
  std::snprintf(buf, sizeof buf, "wait %.4f", now_ - written_);
  Line(buf);
  written_ = now_;
}

void ScriptRecorder::Observe(const InputEvent& e) {
  if (out_ == nullptr) return;
  switch (e.kind) {
    case InputEvent::Kind::Pointer: {
      const PointerInput& p = e.pointer;
      if (p.pointerId != 0) return;
      const char* op = nullptr;
      if (p.phase == PointerPhase::Down) {
        op = "down";
        pressed_ = true;
      } else if (p.phase == PointerPhase::Move) {
        if (!pressed_) return;
        op = "move";
      } else {
        // A release whose press was not recorded, such as one begun before Start, is dropped.
        if (!pressed_) return;
        op = "up";
        pressed_ = false;
      }
      WaitUntilNow();
      // Flips bottom-left to top-left: at height 1000, an engine y of 900 becomes 100.
      const float y = static_cast<float>(Input::screenHeight()) - p.position.y;
      Line(std::string(op) + " " + Coord(p.position.x) + " " + Coord(y));
      break;
    }
    case InputEvent::Kind::Key:
    {
      // A debug key is the tester's, not the session's.
      const char* name = KeyName(e.key);
      // Leaving before the wait keeps the elapsed time for the next recorded line.
      if (name == nullptr) break;
      WaitUntilNow();
      Line(std::string("key ") + name);
      break;
    }
    case InputEvent::Kind::Wheel: {
      WaitUntilNow();
      const float y = static_cast<float>(Input::screenHeight()) - e.wheel.position.y;
      std::string line = "wheel " + Coord(e.wheel.position.x) + " " + Coord(y) + " " + Coord(e.wheel.delta.y);
      if (e.wheel.delta.x != 0) line += " " + Coord(e.wheel.delta.x);
      Line(line);
      break;
    }
    case InputEvent::Kind::Background:
      WaitUntilNow();
      Line("background");
      break;
    case InputEvent::Kind::Foreground:
      WaitUntilNow();
      Line("foreground");
      break;
    case InputEvent::Kind::Resize:
      // Later coordinates are read against the new size, so the replay must resize there too.
      WaitUntilNow();
      Line("resize " + std::to_string(e.width) + " " + std::to_string(e.height));
      break;
  }
}

void ScriptRecorder::Finish() {
  if (out_ == nullptr) return;
  Input::SetObserver(nullptr);
  WaitUntilNow();
  std::fclose(out_);
  out_ = nullptr;
}

}  // namespace eng
