/*
 * Turns a text script into a list of commands and plays them back one frame at a time as input and
 * calls to the owner's hooks. Parsing resets all playback state, so a player can be loaded again.
 * Each Step advances one frame and runs commands in a row until one takes time (a wait, a gesture,
 * pending downloads), fails or quits. Pointer positions in the script count from the top-left and
 * are flipped when played. plannedFrames repeats Step's timing without running anything, so a
 * change to how long a command takes has to be made in both.
 */
#include "engine/platform/ScriptPlayer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>

#include "engine/core/Compat.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace eng {

namespace {

// The finite check matters for the range checks that follow: every comparison with NaN is false,
// so NaN would pass them.
bool ParseNumber(const std::string& s, double& out) { return ParseDouble(s, out) && std::isfinite(out); }

// The whole word must be a number, so "12px" and "3.5" fail, as does a value too large for an int.
// out may be written even on failure ("12px" leaves 12), so callers must check the result.
bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Screen coordinates may be negative (a drag that leaves the window) but not absurd.
constexpr double kCoordinateLimit = 1e6;
// About eleven days of frames: enough for any script, far from overflowing a frame counter.
constexpr double kWaitLimit = 1e6;
constexpr double kWheelLimit = 1000;
// A word of the script in an error: escaped, and cut, since a line may hold megabytes.
std::string Word(const std::string& word) { return EscapeForLog(word, 60); }

}  // namespace

// Returns false so a parsing step can report and leave in one statement. Step ignores the result
// and sets finished_ itself.
bool ScriptPlayer::Fail(const std::string& name, int line, const std::string& message) {
  error_ = name + ":" + std::to_string(line) + ": " + message;
  return false;
}

// Rounds to the nearest frame, so a time under half a frame becomes 0; callers that need at least
// one frame must ensure it themselves.
int ScriptPlayer::Frames(double seconds) { return static_cast<int>(std::lround(seconds / kFrameSeconds)); }

bool ScriptPlayer::TakesShots() const {
  for (const Command& c : commands_)
    if (c.op == Op::Shot) return true;
  return false;
}

bool ScriptPlayer::Load(const std::filesystem::path& file) {
  std::string text, problem;
  if (!ReadLocalFile(file, kMaxFileBytes, text, problem)) {
    commands_.clear();
    error_ = file.string() + ": cannot read the script: it " + problem;
    return false;
  }
  return Parse(text, file.string());
}

// ParseLines stores commands as it reads, so after an error the good lines before the bad one are
// still in the list and have to be dropped here.
bool ScriptPlayer::Parse(const std::string& text, const std::string& name) {
  if (ParseLines(text, name)) return true;
  commands_.clear();  // a script with a bad line runs none of it
  return false;
}

bool ScriptPlayer::ParseLines(const std::string& text, const std::string& name) {
  name_ = name;
  commands_.clear();
  error_.clear();
  next_ = 0;
  frame_ = resumeFrame_ = 0;
  gesture_ = Gesture{};
  finished_ = quit_ = false;
  netHeld_ = 0;

  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    // Blank and comment lines count too, so the number in an error matches the file.
    ++lineNo;
    // The first '#' ends the line wherever it stands, even inside a word, so file names and paths
    // in a script cannot contain one.
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;

    Command c;
    c.line = lineNo;
    const std::string& op = w[0];
    const std::size_t args = w.size() - 1;
    // The helpers index into w, where 0 is the command itself, and do not check its size: each
    // branch must check args before calling them.
    auto numbers = [&](std::size_t from, std::size_t count, double* out) {
      for (std::size_t i = 0; i < count; ++i) {
        if (!ParseNumber(w[from + i], out[i]))
          return Fail(name, lineNo, op + ": '" + Word(w[from + i]) + "' is not a number");
      }
      return true;
    };
    auto point = [&](std::size_t from, glm::vec2& out) {
      double v[2];
      if (!numbers(from, 2, v)) return false;
      if (std::fabs(v[0]) > kCoordinateLimit || std::fabs(v[1]) > kCoordinateLimit)
        return Fail(name, lineNo, op + ": coordinates out of range");
      out = {static_cast<float>(v[0]), static_cast<float>(v[1])};
      return true;
    };
    auto seconds = [&](std::size_t at, double& out) {
      if (!numbers(at, 1, &out)) return false;
      if (out < 0 || out > kWaitLimit) return Fail(name, lineNo, op + ": seconds must be between 0 and 1000000");
      return true;
    };

    if (op == "wait") {
      if (args != 1) return Fail(name, lineNo, "wait needs SECONDS");
      c.op = Op::Wait;
      if (!seconds(1, c.seconds)) return false;
    } else if (op == "tap") {
      if (args != 2) return Fail(name, lineNo, op + " needs X Y");
      c.op = Op::Tap;
      if (!point(1, c.a)) return false;
    } else if (op == "down" || op == "move" || op == "up") {
      if (args != 2 && args != 3) return Fail(name, lineNo, op + " needs X Y [FINGER]");
      c.op = op == "down" ? Op::Down : op == "move" ? Op::Move : Op::Up;
      if (!point(1, c.a)) return false;
      if (args == 3 && (!ParseInt(w[3], c.index) || c.index < 0 || c.index > kMaxFinger))
        return Fail(name, lineNo, op + ": finger must be 0 to " + std::to_string(kMaxFinger));
    } else if (op == "drag") {
      if (args != 4 && args != 5) return Fail(name, lineNo, "drag needs X1 Y1 X2 Y2 [SECONDS]");
      c.op = Op::Drag;
      if (!point(1, c.a) || !point(3, c.b)) return false;
      c.seconds = kDefaultDragSeconds;
      if (args == 5 && !seconds(5, c.seconds)) return false;
    } else if (op == "key") {
      if (args != 1 || !KeyFromName(w[1], c.key))
        return Fail(name, lineNo, "key needs one of back, pageup, pagedown, home, end, up, down, left, right, enter, space");
      c.op = Op::Key;
    } else if (op == "wheel") {
      if (args != 3 && args != 4) return Fail(name, lineNo, "wheel needs X Y DY [DX]");
      c.op = Op::Wheel;
      if (!point(1, c.a)) return false;
      double d[2] = {0, 0};
      // Reads DY alone with three arguments, DY and DX with four.
      if (!numbers(3, args - 2, d)) return false;
      if (std::fabs(d[0]) > kWheelLimit || std::fabs(d[1]) > kWheelLimit)
        return Fail(name, lineNo, "wheel: at most 1000 notches at a time");
      // The script gives DY before DX, the reverse of the vector: "wheel 100 200 -3 1" gives b =
      // (1, -3). Without DX the horizontal part is 0.
      c.b = {static_cast<float>(args == 4 ? d[1] : 0), static_cast<float>(d[0])};
    } else if (op == "background" || op == "foreground" || op == "quit") {
      if (args != 0) return Fail(name, lineNo, op + " takes nothing more");
      c.op = op == "background" ? Op::Background : op == "foreground" ? Op::Foreground : Op::Quit;
    } else if (op == "shot" || op == "dump" || op == "dump-game") {
      // Words are split at white space and there is no quoting, so a file name with a space counts
      // as two arguments and is refused.
      if (args != 1) return Fail(name, lineNo, op + " needs FILE");
      c.op = op == "shot" ? Op::Shot : op == "dump" ? Op::Dump : Op::DumpGame;
      c.file = w[1];
    } else if (op == "show-window") {
      if (args != 1) return Fail(name, lineNo, "show-window needs NAME");
      c.op = Op::ShowWindow;
      c.file = w[1];
    } else if (op == "resize") {
      if (args != 2) return Fail(name, lineNo, "resize needs W H");
      c.op = Op::Resize;
      if (!ParseInt(w[1], c.width) || !ParseInt(w[2], c.height) || c.width < 64 || c.height < 64 || c.width > 8192 ||
          c.height > 8192)
        return Fail(name, lineNo, "resize: W and H are whole numbers between 64 and 8192");
    } else if (op == "drag-car") {
      if (args != 3) return Fail(name, lineNo, "drag-car needs INDEX CELLX CELLY");
      c.op = Op::DragCar;
      if (!ParseInt(w[1], c.index) || c.index < 0)
        return Fail(name, lineNo, "drag-car: bad car index '" + Word(w[1]) + "'");
      if (!ParseInt(w[2], c.cellX) || !ParseInt(w[3], c.cellY))
        return Fail(name, lineNo, "drag-car: cells are whole numbers");
    } else if (op == "wait-net") {
      if (args != 0) return Fail(name, lineNo, "wait-net takes nothing more");
      c.op = Op::WaitNet;
    } else if (op == "play") {
      if (args != 1) return Fail(name, lineNo, "play needs ACTION");
      c.op = Op::Play;
      c.file = w[1];
    } else if (op == "tap-ui") {
      if (args != 1) return Fail(name, lineNo, "tap-ui needs PATH");
      c.op = Op::TapUi;
      c.file = w[1];
    } else {
      return Fail(name, lineNo, "unknown command '" + Word(op) + "'");
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

// With a screen 1280 high, a script y of 100 becomes 1180. The height is read when the command
// plays, so points after a resize use the size in force by then.
glm::vec2 ScriptPlayer::ToScreen(const glm::vec2& p) const {
  return {p.x, static_cast<float>(Input::screenHeight()) - p.y};
}

// At least one frame keeps the press and the release on different frames and keeps RunGesture from
// dividing by zero. The points are already screen coordinates, so script points must go through
// ToScreen first.
void ScriptPlayer::StartGesture(const glm::vec2& from, const glm::vec2& to, int frames, bool moves) {
  gesture_ = Gesture{true, from, to, std::max(1, frames), moves, frame_, 0};
}

// The hook replaces Input rather than adding to it: with onPointer set, it must pass the event on
// itself.
void ScriptPlayer::Deliver(const PointerInput& p) const {
  if (onPointer)
    onPointer(p);
  else
    Input::PushPointer(p);
}

// Sends the gesture's events that are due by this frame and returns true once the release is out.
// Event 0 is the press, the last one is the release, and those between are moves.
bool ScriptPlayer::RunGesture() {
  Gesture& g = gesture_;
  const int at = frame_ - g.start;
  const int last = g.moves ? g.frames + 1 : 1;  // index of the release
  while (g.next <= last) {
    const int k = g.next;
    // The release shares the frame of the last move. A drag over 3 frames has events 0 to 4, due
    // at 0, 1, 2, 3 and 3; a tap has events 0 and 1, due at 0 and 1.
    const int due = k == 0 ? 0 : k == last ? g.frames : k;
    if (due > at) break;
    PointerInput p;
    p.pointerId = 0;
    if (k == 0) {
      p.phase = PointerPhase::Down;
      p.position = g.from;
    } else if (k == last) {
      p.phase = PointerPhase::Up;
      p.position = g.to;
    } else {
      p.phase = PointerPhase::Move;
      // Reaches 1 on the last move, so the pointer is at the end point before it is released.
      const float t = static_cast<float>(k) / static_cast<float>(g.frames);
      p.position = g.from + (g.to - g.from) * t;
    }
    Deliver(p);
    ++g.next;
  }
  if (g.next <= last) return false;
  g.active = false;
  return true;
}

// To be called once per frame; the first call is frame 1. Commands that take no time share a
// frame, in script order.
void ScriptPlayer::Step() {
  if (finished_) return;
  ++frame_;
  if (frame_ < resumeFrame_) return;
  // A running gesture has the frame to itself: the command after it starts on the frame after the
  // release. If none is left, the script finishes on the release frame.
  if (gesture_.active) {
    if (RunGesture() && next_ >= commands_.size()) finished_ = true;
    return;
  }
  while (next_ < commands_.size()) {
    const Command& c = commands_[next_++];
    auto push = [&](PointerPhase phase) {
      PointerInput p;
      p.pointerId = c.index;
      p.phase = phase;
      p.position = ToScreen(c.a);
      Deliver(p);
    };
    switch (c.op) {
      case Op::Wait: {
        const int n = Frames(c.seconds);
        if (n > 0) {
          // A wait of 10 frames met on frame 1 lets the next command run on frame 11. A wait that
          // rounds to 0 frames falls through to the next command in the same frame.
          resumeFrame_ = frame_ + n;
          return;
        }
        break;
      }
      case Op::Tap:
        StartGesture(ToScreen(c.a), ToScreen(c.a), 1, false);
        // Sends the press in this same frame; without the call it would come one frame later than
        // plannedFrames counts.
        RunGesture();
        return;
      case Op::Down:
        push(PointerPhase::Down);
        break;
      case Op::Move:
        push(PointerPhase::Move);
        break;
      case Op::Up:
        push(PointerPhase::Up);
        break;
      case Op::Drag:
        StartGesture(ToScreen(c.a), ToScreen(c.b), Frames(c.seconds), true);
        RunGesture();
        return;
      case Op::DragCar: {
        // The path comes back in screen coordinates, so it is not flipped. No hook and no path are
        // treated alike: the script stops with an error.
        std::optional<DragPath> path;
        if (onDragCar) path = onDragCar(c.index, c.cellX, c.cellY);
        if (!path) {
          Fail(name_, c.line, "drag-car: no car " + std::to_string(c.index) + " to drag");
          finished_ = true;
          return;
        }
        StartGesture(path->from, path->to, Frames(path->seconds), true);
        RunGesture();
        return;
      }
      case Op::TapUi: {
        // Looked up when the command plays, so it finds the element where it is at that moment,
        // already in screen coordinates.
        std::optional<glm::vec2> at;
        if (onFindUi) at = onFindUi(c.file);
        if (!at) {
          Fail(name_, c.line, "tap-ui: no visible " + Word(c.file));
          finished_ = true;
          return;
        }
        StartGesture(*at, *at, 1, false);
        RunGesture();
        return;
      }
      case Op::WaitNet:
        // Checked before asking whether anything is pending, so a false from onWaitNet or too many
        // held frames ends the script instead of holding it forever.
        if ((onWaitNet && !onWaitNet()) || netHeld_ >= kMaxNetHoldFrames) {
          Fail(name_, c.line, "wait-net: downloads still running");
          finished_ = true;
          return;
        }
        if (onNetPending && onNetPending()) {
          // Handled in this frame; whatever that starts is waited for on the next.
          ++netHeld_;
          // Steps back so that the next frame runs this same wait-net again.
          --next_;
          return;
        }
        // Each wait-net gets the full hold limit for itself.
        netHeld_ = 0;
        break;
      case Op::Key:
        Input::PushKey(c.key);
        break;
      case Op::Wheel:
        // Only the position is flipped; the turn already has y up.
        Input::PushWheel(WheelInput{ToScreen(c.a), c.b});
        break;
      case Op::Background:
        Input::SetApplicationPaused(true);
        break;
      case Op::Foreground:
        Input::SetApplicationPaused(false);
        break;
      case Op::Shot:
        if (onShot) onShot(c.file);
        break;
      case Op::Dump:
        if (onDump) onDump(c.file);
        break;
      case Op::ShowWindow:
        // A missing hook is an error here, while shot, dump, resize and play without a hook are
        // skipped silently.
        if (!onShowWindow || !onShowWindow(c.file)) {
          Fail(name_, c.line, "show-window: no window " + Word(c.file));
          finished_ = true;
          return;
        }
        break;
      case Op::Resize:
        if (onResize) onResize(c.width, c.height);
        break;
      case Op::DumpGame:
        if (onDumpGame) onDumpGame(c.file);
        break;
      case Op::Play:
        if (onPlay) onPlay(c.file);
        break;
      case Op::Quit:
        // Both flags are set before the hook runs, so it sees the script as over. Commands after
        // quit are not run.
        quit_ = true;
        finished_ = true;
        if (onQuit) onQuit();
        return;
    }
  }
  // Reached when the last command took no time, or on the frame where a closing wait ends.
  finished_ = true;
}

// Frames the script needs if nothing fails. For a tap, a 10-frame wait and a shot, f goes from 1
// to 3 to 13, and the shot runs on frame 13. Frames held by wait-net are not known ahead and not
// counted.
int ScriptPlayer::plannedFrames() const {
  // Summed wide: many long waits would overflow an int; the total stops at the largest int.
  long long f = 1;  // the frame the next command runs on
  bool lastGesture = false;
  auto result = [&](long long frames) { return static_cast<int>(std::min<long long>(frames, INT_MAX)); };
  for (const Command& c : commands_) {
    lastGesture = false;
    switch (c.op) {
      case Op::Wait:
        f += Frames(c.seconds);
        break;
      case Op::Tap:
      case Op::TapUi:
        // Press on frame f, release on f + 1, next command on f + 2.
        f += 2;
        lastGesture = true;
        break;
      case Op::Drag:
      case Op::DragCar:
        // A 30-frame drag starting on frame 1 releases on frame 31, so the next command runs on
        // 32. The length of a drag-car comes from its hook during play, so the default is assumed
        // here.
        f += std::max(1, Frames(c.op == Op::Drag ? c.seconds : kDefaultDragSeconds)) + 1;
        lastGesture = true;
        break;
      case Op::Quit:
        return result(f);
      default:
        break;
    }
  }
  // After a closing gesture f is one past the release, the frame on which Step finishes: a lone
  // tap brings f to 3 but takes 2 frames.
  return result(lastGesture ? f - 1 : f);
}

}  // namespace eng
