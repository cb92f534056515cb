#include "engine/platform/ScriptPlayer.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/ScriptRecorder.h"
#include "engine/platform/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Input;
using eng::PointerPhase;
using eng::ScriptPlayer;

// What one frame of a script delivered, written "frame:phase x y" / "frame:key" / "frame:shot f".
class ScriptPlayerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Scripts count y from the top and Input from the bottom, so with this height a script y of
    // 200 arrives as 1280 - 200 = 1080.
    Input::SetScreenSize(720, 1280);
    player_.onShot = [this](const std::string& f) { Note("shot " + f); };
    player_.onDump = [this](const std::string& f) { Note("dump " + f); };
  }
  void Note(const std::string& s) { events_.push_back(std::to_string(frame_) + ":" + s); }
  // Steps the player once a frame, as the app's input stage does, and notes what it pushed.
  void Play(ScriptPlayer& p, int maxFrames = 1000) {
    while (!p.finished() && frame_ < maxFrames) {
      // Counted before Step so that the first frame is 1 and callbacks that fire inside Step are
      // noted with the right number.
      ++frame_;
      p.Step();
      // Must follow Step: a key pushed in this step is latched for GetKeyDown only by the next
      // BeginFrame.
      Input::BeginFrame();
      for (const auto& in : Input::TakePointers()) {
        // Indexed by the phase's numeric value, so the order must match PointerPhase.
        static const char* names[] = {"down", "move", "up", "cancel"};
        std::ostringstream s;
        s << names[static_cast<int>(in.phase)] << " " << in.position.x << " " << in.position.y;
        Note(s.str());
      }
      if (Input::GetKeyDown(eng::KeyInput::Back)) Note("back");
      if (p.finished()) finishedAt_ = frame_;
    }
  }

  ScriptPlayer player_;
  std::vector<std::string> events_;
  int frame_ = 0;
  int finishedAt_ = 0;
};

TEST_F(ScriptPlayerTest, CommandsLandOnTheirFramesWithYFlipped) {
  ASSERT_TRUE(player_.Parse("# a comment\n"
                            "tap 100 200   # trailing comment\n"
                            "wait 0.05\n"
                            "drag 0 0 30 60 0.05\n"
                            "key back\n"
                            "shot a.png\n",
                            "s.txt"))
      << player_.error();
  // Two frames of tap, three of wait (0.05 s at 60 a second), four of drag (a press and three
  // moves) and one that key and shot share.
  EXPECT_EQ(player_.plannedFrames(), 10);
  Play(player_);
  // On frame 10 the shot comes first although the script names the key earlier: onShot notes
  // during Step, while Play reads the key afterwards.
  const std::vector<std::string> want = {
      "1:down 100 1080", "2:up 100 1080",                       // a tap: press, release a frame later
      "6:down 0 1280",                                          // three frames of waiting (3 to 5)
      "7:move 10 1260",  "8:move 20 1240", "9:move 30 1220",    // even steps
      "9:up 30 1220",                                           // released with the last move
      "10:shot a.png",   "10:back"};
  EXPECT_EQ(events_, want);
  EXPECT_EQ(finishedAt_, 10);
  EXPECT_FALSE(player_.failed());
}

// The longest drag a script may ask for moves a little each frame, its events made as the frames
// come: the first frames arrive at once and a very long script's frame count stops at the top.
TEST_F(ScriptPlayerTest, LongestDragIsPlayedAsItGoes) {
  // 1000000 s at 60 frames a second is 60000000 moves of 0.01 pixel, plus one frame for the press.
  ASSERT_TRUE(player_.Parse("drag 0 0 600000 0 1000000\n", "s")) << player_.error();
  EXPECT_EQ(player_.plannedFrames(), 60000001);
  Play(player_, 3);
  EXPECT_EQ(events_, (std::vector<std::string>{"1:down 0 1280", "2:move 0.01 1280", "3:move 0.02 1280"}));
  EXPECT_FALSE(player_.finished());

  std::string waits;
  // Forty waits of 60000000 frames make 2400000000, more than the 2147483647 an int holds, so the
  // count is capped.
  for (int i = 0; i < 40; ++i) waits += "wait 1000000\n";
  ASSERT_TRUE(player_.Parse(waits, "w")) << player_.error();
  EXPECT_EQ(player_.plannedFrames(), INT_MAX);
}

TEST_F(ScriptPlayerTest, InstantCommandsShareAFrameAndAFinalWaitCounts) {
  ASSERT_TRUE(player_.Parse("down 10 10\nmove 20 10\nup 20 10\nwait 1\n", "s")) << player_.error();
  // The three pointer commands take no time and fall on frame 1; the wait adds 60 more, so the
  // script ends on frame 61 although nothing is left to deliver.
  Play(player_);
  EXPECT_EQ(events_, (std::vector<std::string>{"1:down 10 1270", "1:move 20 1270", "1:up 20 1270"}));
  EXPECT_EQ(finishedAt_, 61);
  EXPECT_EQ(player_.plannedFrames(), 61);
}

TEST_F(ScriptPlayerTest, FingersPressApartAndTheGameStateIsAppendedInPlace) {
  std::vector<std::pair<int, int>> fingers;  // (finger, phase) in push order
  player_.onDumpGame = [this](const std::string& f) { Note("dump-game " + f); };
  // 0.0167 s is 1.002 frames and counts as one. The finger number defaults to 0, so the plain down
  // and the last up belong to the same finger.
  ASSERT_TRUE(player_.Parse("down 10 10\ndown 50 10 1\nwait 0.0167\nmove 60 10 1\nup 60 10 1\nup 10 10 0\n"
                            "dump-game s.jsonl\n",
                            "s"))
      << player_.error();
  // A loop of its own, because Play does not note finger numbers. frame_ goes up after the step
  // here, so the dump on the second frame is stamped 1.
  while (!player_.finished()) {
    player_.Step();
    Input::BeginFrame();
    for (const auto& in : Input::TakePointers()) fingers.emplace_back(in.pointerId, static_cast<int>(in.phase));
    ++frame_;
  }
  const int down = static_cast<int>(eng::PointerPhase::Down), move = static_cast<int>(eng::PointerPhase::Move),
            up = static_cast<int>(eng::PointerPhase::Up);
  EXPECT_EQ(fingers, (std::vector<std::pair<int, int>>{{0, down}, {1, down}, {1, move}, {1, up}, {0, up}}));
  EXPECT_EQ(events_, (std::vector<std::string>{"1:dump-game s.jsonl"}));
}

TEST_F(ScriptPlayerTest, BackgroundAndForegroundPauseTheEngine) {
  ASSERT_TRUE(player_.Parse("background\nwait 0.05\nforeground\n", "s"));
  // The wait's three frames start with the one that ran background, so foreground comes on the
  // fourth step.
  for (int i = 0; i < 3; ++i) {
    player_.Step();
    EXPECT_TRUE(engine().applicationPaused()) << "frame " << i + 1;
  }
  player_.Step();
  EXPECT_FALSE(engine().applicationPaused());
  EXPECT_TRUE(player_.finished());
}

TEST_F(ScriptPlayerTest, QuitEndsTheRunThere) {
  bool quit = false;
  player_.onQuit = [&] { quit = true; };
  ASSERT_TRUE(player_.Parse("tap 1 1\nquit\ntap 2 2\n", "s"));
  Play(player_);
  EXPECT_TRUE(quit);
  EXPECT_TRUE(player_.quitRequested());
  // The tap takes frames 1 and 2 and quit runs on 3; the second tap never plays, which leaves two
  // events.
  EXPECT_EQ(finishedAt_, 3);
  EXPECT_EQ(events_.size(), 2u);
}

TEST_F(ScriptPlayerTest, DragCarFollowsTheGamesPathOrFailsAtItsLine) {
  // Only car 2 has a path: for cell (1, 0) it runs from (100, 100) to (200, 100) in 1/30 s, two
  // frames, so the moves are 150 and 200. The path is already in Input's coordinates and is not
  // flipped. Another index gives no path, a failure found while playing and not by Parse.
  player_.onDragCar = [](int index, int x, int y) -> std::optional<ScriptPlayer::DragPath> {
    if (index != 2) return std::nullopt;
    return ScriptPlayer::DragPath{{100, 100}, {100.f + 100 * x, 100.f + 100 * y}, 1.0f / 30};
  };
  ASSERT_TRUE(player_.Parse("drag-car 2 1 0\ndrag-car 5 0 0\ntap 1 1\n", "cars.txt"));
  Play(player_);
  EXPECT_EQ(events_, (std::vector<std::string>{"1:down 100 100", "2:move 150 100", "3:move 200 100", "3:up 200 100"}));
  EXPECT_TRUE(player_.failed());
  EXPECT_EQ(player_.error(), "cars.txt:2: drag-car: no car 5 to drag");
  EXPECT_EQ(finishedAt_, 4);
}

TEST_F(ScriptPlayerTest, ResizeChangesTheScreenBeforeTheNextCommandFlipsItsY) {
  // The new size goes into Input within the resize command, and the next tap starts on the same
  // frame, so y 10 becomes 1280 - 10 = 1270 before it and 720 - 10 = 710 after.
  player_.onResize = [this](int w, int h) {
    Note("resize " + std::to_string(w) + "x" + std::to_string(h));
    Input::SetScreenSize(w, h);
  };
  ASSERT_TRUE(player_.Parse("tap 10 10\nresize 1280 720\ntap 10 10\n", "s")) << player_.error();
  Play(player_);
  EXPECT_EQ(events_, (std::vector<std::string>{"1:down 10 1270", "2:up 10 1270", "3:resize 1280x720", "3:down 10 710",
                                               "4:up 10 710"}));
}

TEST_F(ScriptPlayerTest, APointerSinkTakesEveryPointerEventInsteadOfInput) {
  std::vector<std::string> sunk;
  // With onPointer set, events from down, move, up, tap and drag alike go to it, with y already
  // flipped. The phase prints as a number: 0 down, 1 move, 2 up. The drag lasts one frame, so its
  // only move goes straight to the end point.
  player_.onPointer = [&](const eng::PointerInput& p) {
    sunk.push_back(std::to_string(static_cast<int>(p.phase)) + " " + std::to_string(static_cast<int>(p.position.x)) +
                   " " + std::to_string(static_cast<int>(p.position.y)));
  };
  ASSERT_TRUE(player_.Parse("down 1 2\nmove 3 4\nup 3 4\ntap 5 6\ndrag 0 0 0 10 0.0167\n", "s"));
  Play(player_);
  EXPECT_EQ(events_, std::vector<std::string>{}) << "nothing reaches Input directly";
  EXPECT_EQ(sunk, (std::vector<std::string>{"0 1 1278", "1 3 1276", "2 3 1276", "0 5 1274", "2 5 1274", "0 0 1280",
                                            "1 0 1270", "2 0 1270"}));
}

TEST_F(ScriptPlayerTest, ShowWindowAsksTheGameAndFailsAtItsLineForAnUnknownWindow) {
  std::vector<std::string> asked;
  player_.onShowWindow = [&](const std::string& name) {
    asked.push_back(name);
    return name == "StarUI";
  };
  ASSERT_TRUE(player_.Parse("show-window StarUI\nshow-window Nowhere\ntap 1 1\n", "w.txt")) << player_.error();
  Play(player_);
  EXPECT_EQ(asked, (std::vector<std::string>{"StarUI", "Nowhere"}));
  EXPECT_TRUE(player_.failed());
  EXPECT_EQ(player_.error(), "w.txt:2: show-window: no window Nowhere");
  EXPECT_EQ(events_, std::vector<std::string>{}) << "nothing after the failing line runs";
}

TEST_F(ScriptPlayerTest, TapUiTapsWhereTheAppFindsTheObjectOrFailsAtItsLine) {
  // A found position is used unflipped: y 1000 stays 1000, where the command "tap 300 1000" would
  // arrive as 280.
  player_.onFindUi = [](const std::string& path) -> std::optional<glm::vec2> {
    if (path != "root/panel/btn[1]") return std::nullopt;
    return glm::vec2{300, 1000};  // bottom-left pixels, as the app gives them
  };
  ASSERT_TRUE(player_.Parse("tap-ui root/panel/btn[1]\ntap-ui root/gone\ntap 1 1\n", "ui.txt"));
  Play(player_);
  EXPECT_EQ(events_, (std::vector<std::string>{"1:down 300 1000", "2:up 300 1000"}));
  EXPECT_TRUE(player_.failed());
  EXPECT_EQ(player_.error(), "ui.txt:2: tap-ui: no visible root/gone");
}

TEST_F(ScriptPlayerTest, WaitNetHoldsForTheDownloadsAndFailsWhenTheyHang) {
  int asked = 0;
  bool finishes = true;
  player_.onWaitNet = [&] {
    ++asked;
    return finishes;
  };
  ASSERT_TRUE(player_.Parse("wait-net\ntap 5 5\n", "net.txt"));
  Play(player_);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(player_.failed());
  EXPECT_EQ(events_, (std::vector<std::string>{"1:down 5 1275", "2:up 5 1275"}));
  // onWaitNet holds finishes by reference, so the copy given to hung also sees this change.
  finishes = false;
  ScriptPlayer hung;
  hung.onWaitNet = player_.onWaitNet;
  ASSERT_TRUE(hung.Parse("tap 5 5\nwait-net\ntap 6 6\n", "net.txt"));
  for (int i = 0; i < 10 && !hung.finished(); ++i) hung.Step();
  EXPECT_TRUE(hung.failed());
  EXPECT_EQ(hung.error(), "net.txt:2: wait-net: downloads still running");
}

// A download that finished is handled later in its frame, and a failed one may be tried again there:
// wait-net holds frame after frame, waiting each time, until nothing finished is left unhandled.
TEST_F(ScriptPlayerTest, WaitNetHoldsUntilTheRetriesAreOver) {
  int waits = 0, pending = 3;
  player_.onWaitNet = [&] {
    ++waits;
    return true;
  };
  player_.onNetPending = [&] { return pending-- > 0; };
  ASSERT_TRUE(player_.Parse("wait-net\ntap 5 5\n", "net.txt"));
  Play(player_);
  EXPECT_FALSE(player_.failed()) << player_.error();
  EXPECT_EQ(waits, 4);
  EXPECT_EQ(events_, (std::vector<std::string>{"4:down 5 1275", "5:up 5 1275"}));

  // Downloads that keep finishing and starting again give up in the end.
  ScriptPlayer endless;
  endless.onWaitNet = [] { return true; };
  endless.onNetPending = [] { return true; };
  ASSERT_TRUE(endless.Parse("wait-net\ntap 5 5\n", "net.txt"));
  for (int i = 0; i <= ScriptPlayer::kMaxNetHoldFrames && !endless.finished(); ++i) endless.Step();
  EXPECT_TRUE(endless.failed());
  EXPECT_EQ(endless.error(), "net.txt:1: wait-net: downloads still running");
}

struct BadLine {
  std::string script;
  std::string error;
};

class ScriptParseErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseErrors, NameTheFileAndLine) {
  ScriptPlayer p;
  EXPECT_FALSE(p.Parse(GetParam().script, "play.txt"));
  EXPECT_EQ(p.error(), GetParam().error);
  // A bad line discards the whole script, including valid lines before it such as the tap ahead of
  // frobnicate.
  EXPECT_EQ(p.commandCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Script, ScriptParseErrors,
    ::testing::Values(BadLine{"tap 1 2\n# fine\n\nfrobnicate 3", "play.txt:4: unknown command 'frobnicate'"},
                      BadLine{"tap 1", "play.txt:1: tap needs X Y"}, BadLine{"tap 1 2 1", "play.txt:1: tap needs X Y"},
                      BadLine{"wait 1\ntap 1 x", "play.txt:2: tap: 'x' is not a number"},
                      BadLine{"move 1 2 3 4", "play.txt:1: move needs X Y [FINGER]"},
                      BadLine{"down 1 2 10", "play.txt:1: down: finger must be 0 to 9"},
                      BadLine{"dump-game", "play.txt:1: dump-game needs FILE"},
                      BadLine{"wait -1", "play.txt:1: wait: seconds must be between 0 and 1000000"},
                      BadLine{"wait nan", "play.txt:1: wait: 'nan' is not a number"},
                      BadLine{"drag 1 2 3", "play.txt:1: drag needs X1 Y1 X2 Y2 [SECONDS]"},
                      BadLine{"key f2", "play.txt:1: key needs one of back, pageup, pagedown, home, end, up, down, "
                                        "left, right, enter, space"},
                      BadLine{"key", "play.txt:1: key needs one of back, pageup, pagedown, home, end, up, down, left, "
                                     "right, enter, space"},
                      BadLine{"wheel 1 2", "play.txt:1: wheel needs X Y DY [DX]"},
                      BadLine{"wheel 1 2 x", "play.txt:1: wheel: 'x' is not a number"},
                      BadLine{"wheel 1 2 -5000", "play.txt:1: wheel: at most 1000 notches at a time"},
                      BadLine{"shot", "play.txt:1: shot needs FILE"},
                      BadLine{"quit now", "play.txt:1: quit takes nothing more"},
                      BadLine{"drag-car 1 2", "play.txt:1: drag-car needs INDEX CELLX CELLY"},
                      BadLine{"drag-car -1 2 3", "play.txt:1: drag-car: bad car index '-1'"},
                      BadLine{"tap 1e9 0", "play.txt:1: tap: coordinates out of range"},
                      BadLine{"resize 640", "play.txt:1: resize needs W H"},
                      BadLine{"show-window", "play.txt:1: show-window needs NAME"},
                      BadLine{"resize 10 720", "play.txt:1: resize: W and H are whole numbers between 64 and 8192"},
                      BadLine{"resize 1280 7.5", "play.txt:1: resize: W and H are whole numbers between 64 and 8192"},
                      BadLine{"tap-ui", "play.txt:1: tap-ui needs PATH"},
                      BadLine{"tap-ui a b", "play.txt:1: tap-ui needs PATH"},
                      BadLine{"wait-net 3", "play.txt:1: wait-net takes nothing more"},
                      // A word from the script is quoted whole up to 60 characters, escaped, and never cut
                      // at a NUL.
                      BadLine{"tap " + std::string(10u << 20, '7') + "x 1",
                              "play.txt:1: tap: '" + std::string(60, '7') + "...' is not a number"},
                      BadLine{std::string("tap 1\0\x1b[2J 2", 12), "play.txt:1: tap: '1\\x00\\x1b[2J' is not a number"},
                      BadLine{"frob\\" + std::string(100, 'b'),
                              "play.txt:1: unknown command 'frob\\\\" + std::string(55, 'b') + "...'"},
                      BadLine{"play", "play.txt:1: play needs ACTION"},
                      BadLine{"play undo now", "play.txt:1: play needs ACTION"}));

TEST_F(ScriptPlayerTest, MissingFileIsAnError) {
  EXPECT_FALSE(player_.Load(dataDir() / "absent.txt"));
  EXPECT_NE(player_.error().find("absent.txt"), std::string::npos);
}

// Only a file of script is played: a folder or a device is an error naming it, never an empty script.
TEST_F(ScriptPlayerTest, AFolderOrADeviceIsNoScript) {
  std::filesystem::create_directories(dataDir() / "scripts");
  struct Case {
    std::filesystem::path file;
    std::string error;
  };
  for (const Case& c : {Case{dataDir() / "scripts",
                             (dataDir() / "scripts").string() + ": cannot read the script: it is a folder, not a file"},
                        Case{"/dev/zero", "/dev/zero: cannot read the script: it is a device, not a file"}}) {
    ScriptPlayer p;
    EXPECT_FALSE(p.Load(c.file));
    EXPECT_EQ(p.error(), c.error);
    EXPECT_EQ(p.commandCount(), 0u);
  }
}

TEST_F(ScriptPlayerTest, RecordingAPlayReplaysFrameForFrame) {
  ASSERT_TRUE(player_.Parse("wait 0.1\ntap 360 640\ndrag 10.5 20 300 400 0.1\nkey back\nkey pagedown\nwait 0.05\n"
                            "key space\nwheel 300 200 -2.5\nwheel 10 20 0 1\nbackground\n"
                            "wait 0.5\nforeground\nwait 0.25\nresize 1280 720\nwait 0.1\ntap 100 100\n",
                            "s"));
  // A resize changes how later coordinates read, so the recording must carry it.
  const auto resize = [](int w, int h) { Input::SetScreenSize(w, h); };
  // Everything a frame's input stage sees: fingers, the back key, pause and the screen size.
  const auto NoteFrame = [this] {
    Input::BeginFrame();
    for (const auto& in : Input::TakePointers())
      Note(std::to_string(static_cast<int>(in.phase)) + " " + std::to_string(in.position.x) + " " +
           std::to_string(in.position.y));
    if (Input::GetKeyDown(eng::KeyInput::Back)) Note("back");
    if (Input::GetKeyDown(eng::KeyInput::PageDown)) Note("pagedown");
    if (Input::GetKeyDown(eng::KeyInput::Confirm)) Note("confirm");
    for (const auto& w : Input::TakeWheels())
      Note("wheel " + std::to_string(w.position.x) + " " + std::to_string(w.position.y) + " " +
           std::to_string(w.delta.x) + " " + std::to_string(w.delta.y));
    Note(engine().applicationPaused() ? "paused" : "running");
    Note(std::to_string(Input::screenWidth()) + "x" + std::to_string(Input::screenHeight()));
  };
  player_.onResize = resize;
  const auto file = dataDir() / "rec.txt";
  eng::ScriptRecorder rec;
  ASSERT_TRUE(rec.Start(file));
  while (!player_.finished()) {
    rec.BeginFrame(ScriptPlayer::kFrameSeconds);
    ++frame_;
    player_.Step();
    NoteFrame();
  }
  rec.Finish();
  {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Space is written as the key it is, Enter's other name.
    for (const char* line : {"key back\n", "key pagedown\n", "key enter\n", "wheel 300 200 -2.5\n", "wheel 10 20 0 1\n"})
      EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  const std::vector<std::string> original = events_;
  const int originalFrames = frame_;

  ScriptPlayer replay;
  ASSERT_TRUE(replay.Load(file)) << replay.error();
  replay.onResize = resize;
  Input::SetScreenSize(720, 1280);
  events_.clear();
  frame_ = 0;
  while (!replay.finished()) {
    ++frame_;
    replay.Step();
    NoteFrame();
  }
  EXPECT_EQ(frame_, originalFrames);
  EXPECT_EQ(events_, original);
}

}  // namespace

// A window keeps a copy of every frame only for a script that will ask for one.
TEST_F(ScriptPlayerTest, TakesShotsOnlyWithAShotCommand) {
  const struct {
    const char* text;
    bool shots;
  } cases[] = {
      {"tap 1 1\nwait 1\ndump d.json\n", false},
      {"dump-game g.json\nquit\n", false},
      {"tap 1 1\nshot a.png\n", true},
      {"# shot a.png\nwait 1\n", false},
  };
  for (const auto& c : cases) {
    eng::ScriptPlayer player;
    ASSERT_TRUE(player.Parse(c.text, "s")) << c.text << player.error();
    EXPECT_EQ(player.TakesShots(), c.shots) << c.text;
  }
}
