#pragma once
// Replays an input script, one command a line ('#' starts a comment):
//   wait SECONDS            the following commands run that many seconds (frames of 1/60 s) later
//   tap X Y                 press, release a frame later
//   down X Y [FINGER] / move X Y [FINGER] / up X Y [FINGER]   one finger (0 by default, up to 9)
//   drag X1 Y1 X2 Y2 [SECONDS]   press, move evenly over SECONDS (0.25 by default), release
//   key NAME                a key: back, pageup, pagedown, home, end, up, down, left, right,
//                           enter or space (both confirm), delete (also backspace)
//   wheel X Y DY [DX]       the mouse wheel turned DY notches (positive: away from the player,
//                           towards the top of a list) over X Y; fractions are a touchpad's scroll
//   background / foreground the app leaves for the background and comes back
//   shot FILE / dump FILE   screenshot / state dump (the app supplies them)
//   dump-game FILE          appends the game's part of the state dump to FILE as one JSON line
//   drag-car INDEX CELLX CELLY   a drag of the level's car onto a cell (the game supplies the path)
//   resize W H              the screen becomes W x H pixels (a window resized by the player)
//   show-window NAME        opens a window by its class name (the game supplies it), for screens
//                           no tap reaches on cue: the about screen, the rating prompt
//   tap-ui PATH             a tap on the centre of the UI object at PATH (names from its root
//                           canvas joined by '/', as in the state dump's "ui" list; the app finds it)
//   wait-net                holds the frame until the app's downloads have finished (at most 10 s
//                           of real time), and then the following frames while what finished is
//                           still to be handled (a failed download may be tried again), so a run
//                           does not race its network, retries included
//   quit                    ends the run
// Coordinates are screen pixels from the top-left corner, as in a screenshot; the player turns them
// into the engine's bottom-left pixels with the screen height of the moment. Pointer events go to
// onPointer when it is set (a window sends them through its own event queue), else to eng::Input.
//
// Step() runs once a frame, at the input stage before the event system reads the pointers: it
// performs every command due in this frame through eng::Input. Commands without duration follow one
// another in the same frame; tap, drag and drag-car end the frame they finish in, so the next
// command runs on the frame after the release; wait N resumes N frames later. The script is
// finished on the frame its last command ran (after a final wait, on the frame that wait ends).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/Input.h"

namespace eng {

class ScriptPlayer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr float kDefaultDragSeconds = 0.25f;
  static constexpr int kMaxFinger = 9;
  // Frames one wait-net may hold for downloads still being handled before the script fails.
  static constexpr int kMaxNetHoldFrames = 600;
  // A script is a few kilobytes, a long recorded session a few megabytes; anything past this is
  // not a script.
  static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} << 20;

  // A drag the game works out for drag-car, in the engine's screen pixels (origin bottom-left).
  struct DragPath {
    glm::vec2 from{0, 0};
    glm::vec2 to{0, 0};
    float seconds = kDefaultDragSeconds;
  };

  std::function<void(const std::string& file)> onShot;
  std::function<void(const std::string& file)> onDump;
  std::function<void(const std::string& file)> onDumpGame;
  // None when there is no such car; the script then fails at that line.
  std::function<std::optional<DragPath>(int index, int cellX, int cellY)> onDragCar;
  std::function<void()> onQuit;
  // Where the script's pointer events go (engine pixels, origin bottom-left); null: eng::Input.
  std::function<void(const PointerInput&)> onPointer;
  // Opens the window of that class name; false when there is none (the script then fails there).
  std::function<bool(const std::string& name)> onShowWindow;
  // Makes the screen that size; null: resize lines do nothing.
  std::function<void(int width, int height)> onResize;
  // Where tap-ui taps, in the engine's screen pixels (origin bottom-left); none when the object is
  // missing or hidden, and the script then fails at that line.
  std::function<std::optional<glm::vec2>(const std::string& path)> onFindUi;
  // Blocks until the app's downloads are done; false when they did not finish in time.
  std::function<bool()> onWaitNet;
  // True while a finished download is still to be handled (its handler may start another attempt):
  // wait-net then holds to the next frame and waits again. Null: nothing is ever pending.
  std::function<bool()> onNetPending;
  // A game action without a finger ("play undo", "play redo"); false when the game refuses it, and
  // the script goes on (a refusal is part of play).
  std::function<bool(const std::string& action)> onPlay;

  // Reads and checks the whole script first; on a malformed line, false and error() reads
  // "FILE:LINE: what is wrong".
  bool Load(const std::filesystem::path& file);
  bool Parse(const std::string& text, const std::string& name);

  void Step();

  bool finished() const { return finished_; }
  // Whether a `shot` command is among the commands (a window keeps its frames only for one).
  bool TakesShots() const;
  bool quitRequested() const { return quit_; }
  // A run-time failure (drag-car without a car) also finishes the script.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Frames the script takes when nothing fails (drag-car counted at its default length).
  int plannedFrames() const;
  std::size_t commandCount() const { return commands_.size(); }

 private:
  enum class Op {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    Key,
    Wheel,
    Background,
    Foreground,
    Shot,
    Dump,
    DumpGame,
    DragCar,
    Resize,
    ShowWindow,
    TapUi,
    WaitNet,
    Play,
    Quit
  };
  struct Command {
    Op op = Op::Wait;
    int line = 0;
    glm::vec2 a{0, 0};  // top-left pixels
    glm::vec2 b{0, 0};
    double seconds = 0;
    int index = 0, cellX = 0, cellY = 0;  // index: the car of drag-car, the finger of down/move/up
    int width = 0, height = 0;  // resize
    KeyInput key = KeyInput::Back;
    std::string file;
  };
  // A press, evenly spaced moves and a release, generated one event at a time as frames come (a
  // long drag must not schedule millions of events up front).
  struct Gesture {
    bool active = false;
    glm::vec2 from{0, 0};  // bottom-left pixels
    glm::vec2 to{0, 0};
    int frames = 1;      // the release comes this many frames after the press
    bool moves = false;  // a move on each frame in between (a drag), or none (a tap)
    int start = 0;       // frame_ of the press
    int next = 0;        // the next event: 0 press, 1..frames moves, then the release
  };

  bool ParseLines(const std::string& text, const std::string& name);
  bool Fail(const std::string& name, int line, const std::string& message);
  static int Frames(double seconds);
  glm::vec2 ToScreen(const glm::vec2& topLeft) const;
  void StartGesture(const glm::vec2& from, const glm::vec2& to, int frames, bool moves);
  bool RunGesture();
  void Deliver(const PointerInput& p) const;

  std::string name_;
  std::vector<Command> commands_;
  std::size_t next_ = 0;
  int frame_ = 0;        // Step calls so far
  int resumeFrame_ = 0;  // after a wait
  Gesture gesture_;
  bool finished_ = false;
  bool quit_ = false;
  int netHeld_ = 0;  // frames the current wait-net has held so far
  std::string error_;
};

}  // namespace eng
