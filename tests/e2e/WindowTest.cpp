// The game in a real window: the SDL window backend on a private X server (Xvfb), not SDL's dummy
// driver. The script's pointer events go through SDL's own event queue as mouse events, so the
// window's mapping of mouse to game pointer is what plays; screenshots are read back from the
// window's renderer. The same script run headless must reach the same states and, moment by
// moment, the same pictures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/WindowPlace.h"
#include "engine/assets/Texture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

using test::Quote;

using test::ReadText;

// A private X server on a display number it picks itself (-displayfd), stopped with the object.
class Xvfb {
 public:
  // Starts the server; false (and why()) when it cannot.
  bool Start(const fs::path& log) {
    int fds[2];
    if (::pipe(fds) != 0) return Fail("no pipe");
    pid_ = ::fork();
    if (pid_ < 0) return Fail("cannot fork");
    if (pid_ == 0) {
      ::close(fds[0]);
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      // Big enough that the 720 x 1280 window is never shrunk to fit the display.
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1600x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 15000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1) break;
      if (c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
      Stop();
      return Fail("Xvfb did not report a display (is the xvfb package installed?): " + ReadText(log));
    }
    display_ = ":" + number;
    return true;
  }
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }
  ~Xvfb() { Stop(); }
  const std::string& display() const { return display_; }
  const std::string& why() const { return why_; }

 private:
  bool Fail(const std::string& why) {
    why_ = why;
    return false;
  }
  pid_t pid_ = -1;
  std::string display_;
  std::string why_;
};

// Screen pixels (top-left origin) on a 720 x 1280 screen, one design unit a pixel: the menu's
// start button, the first level cell, and the middle of the first three cells of the board's
// second row, where level 1's red car drives right to the exit.
constexpr const char* kTapStart = "tap 360 965";
constexpr const char* kTapFirstLevel = "tap 105 245";
constexpr int kRowY = 497;
constexpr int kCellX[] = {235, 360, 485};

class WindowTest : public test::GameBinaryTest {
 protected:
  WindowTest() : GameBinaryTest("window") {}

  // Plays the script (with OUT in file names replaced by tag) in a window on the display, or
  // headless when display is empty. Returns the exit code; output goes to tag.log.
  // Without `sized`, no --size is given: the window opens where the data folder says it was left.
  // `dataTag` names the data folder (the tag's own by default).
  int Play(const std::string& tag, const std::string& display, const std::vector<std::string>& lines,
           bool sized = true, const std::string& dataTag = "") {
    std::vector<std::string> script = lines;
    for (std::string& l : script)
      for (std::size_t at; (at = l.find("OUT")) != std::string::npos;) l.replace(at, 3, (dir_ / tag).string());
    test::WriteLines(dir_ / (tag + ".txt"), script);
    std::string cmd;
    // The suite runs with SDL_VIDEODRIVER=dummy; the window run needs the real X11 driver.
    // Mesa's software GL (when the window gets it) would take every core; two are plenty here.
    if (!display.empty())
      cmd = "env DISPLAY=" + display + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 ";
    cmd += "timeout 300 " + Quote(test::GameBinary().string());
    if (display.empty()) cmd += " --headless";
    if (sized) cmd += " --size 720x1280";
    for (const std::string& a :
         {std::string("--lang"), std::string("en"), std::string("--seed"), std::string("7"), std::string("--script"),
          (dir_ / (tag + ".txt")).string(), std::string("--screenshot"), (dir_ / (tag + "-final.png")).string(),
          std::string("--data-dir"), (dir_ / ((dataTag.empty() ? tag : dataTag) + "-data")).string()})
      cmd += " " + Quote(a);
    cmd += " >" + Quote((dir_ / (tag + ".log")).string()) + " 2>&1";
    return test::RunShell(cmd).exitCode;
  }
  std::string Log(const std::string& tag) const { return ReadText(dir_ / (tag + ".log")); }
};

// How far two pictures of the same moment are apart: the share of pixels that differ by more than
// a rendering difference (anti-aliasing, rounding of blends) could explain.
struct Difference {
  bool comparable = false;
  std::string why;
  double farShare = 1;  // pixels with a channel off by more than 48
  double meanDelta = 255;
};

Difference Compare(const fs::path& a, const fs::path& b) {
  Difference d;
  auto ta = eng::Texture::LoadFile(a);
  auto tb = eng::Texture::LoadFile(b);
  if (!ta || !tb) {
    d.why = "cannot read " + (ta ? b : a).string();
    return d;
  }
  if (ta->width() != tb->width() || ta->height() != tb->height()) {
    d.why = "sizes differ: " + std::to_string(ta->width()) + "x" + std::to_string(ta->height()) + " and " +
            std::to_string(tb->width()) + "x" + std::to_string(tb->height());
    return d;
  }
  const auto& pa = ta->pixels();
  const auto& pb = tb->pixels();
  std::size_t far = 0;
  double sum = 0;
  for (std::size_t i = 0; i + 3 < pa.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int delta = std::abs(static_cast<int>(pa[i + c]) - static_cast<int>(pb[i + c]));
      worst = std::max(worst, delta);
      sum += delta;
    }
    if (worst > 48) ++far;
  }
  const double pixels = static_cast<double>(pa.size() / 4);
  d.comparable = true;
  d.farShare = static_cast<double>(far) / pixels;
  d.meanDelta = sum / (pixels * 3);
  return d;
}

TEST_F(WindowTest, MouseDragsWinLevelOneInARealWindowAndTheWindowShowsWhatHeadlessShows) {
  Xvfb x;
  if (!x.Start(dir_ / "xvfb.log")) GTEST_SKIP() << "no X server for the window test: " << x.why();

  // Two drags of one cell each: the first leaves the car in the middle, the second wins.
  const std::string drag1 = "drag " + std::to_string(kCellX[0]) + " " + std::to_string(kRowY) + " " +
                            std::to_string(kCellX[1]) + " " + std::to_string(kRowY) + " 0.3";
  const std::string drag2 = "drag " + std::to_string(kCellX[1]) + " " + std::to_string(kRowY) + " " +
                            std::to_string(kCellX[2]) + " " + std::to_string(kRowY) + " 0.3";
  const std::vector<std::string> script = {"wait 1",
                                           "shot OUT-menu.png",
                                           "dump OUT-menu.json",
                                           kTapStart,
                                           "wait 1",
                                           "shot OUT-levels.png",
                                           "dump OUT-levels.json",
                                           kTapFirstLevel,
                                           "wait 2",
                                           "shot OUT-puzzle.png",
                                           "dump OUT-puzzle.json",
                                           drag1,
                                           "wait 0.5",
                                           "shot OUT-mid.png",
                                           "dump OUT-mid.json",
                                           drag2,
                                           "wait 1",
                                           "dump OUT-won.json",
                                           "quit"};

  ASSERT_EQ(Play("window", x.display(), script), 0) << Log("window");
  ASSERT_EQ(Play("headless", "", script), 0) << Log("headless");

  // The window took the mouse as the headless run took the script: the same screens, the same car.
  EXPECT_EQ(Game("window-menu.json").value("window", ""), "Zemlo_MainWindow") << Log("window");
  EXPECT_EQ(Game("window-levels.json").value("window", ""), "Zemlo_CPWindow") << Log("window");
  const nlohmann::json puzzle = Game("window-puzzle.json");
  EXPECT_EQ(puzzle.value("window", ""), "Zemlo_GameWindow");
  EXPECT_EQ(puzzle.value("level", -1), 0);
  const nlohmann::json mid = Game("window-mid.json");
  ASSERT_TRUE(mid.contains("cars") && !mid["cars"].empty()) << mid.dump();
  EXPECT_EQ(mid["cars"][0].value("x", -1), 2) << "the first drag did not move the red car one cell";
  EXPECT_FALSE(mid.value("won", true));
  const nlohmann::json won = Game("window-won.json");
  EXPECT_TRUE(won.value("won", false)) << won.dump();
  EXPECT_EQ(won.value("status", ""), "Over");
  for (const char* moment : {"menu", "levels", "puzzle", "mid", "won"})
    EXPECT_EQ(Game(std::string("window-") + moment + ".json"), Game(std::string("headless-") + moment + ".json"))
        << moment;

  // Each moment looks the same in the window and headless (the window's pixels come from
  // SDL_RenderReadPixels on its own renderer).
  for (const char* moment : {"menu", "levels", "puzzle", "mid", "final"}) {
    const std::string name = std::string("-") + moment + ".png";
    const Difference d = Compare(dir_ / ("window" + name), dir_ / ("headless" + name));
    ASSERT_TRUE(d.comparable) << moment << ": " << d.why;
    EXPECT_LT(d.farShare, 0.01) << moment << ": " << d.farShare * 100 << "% of the pixels differ";
    EXPECT_LT(d.meanDelta, 1.5) << moment;
  }
}

TEST_F(WindowTest, AResizedWindowFollowsWithItsPictureAndItsMouse) {
  Xvfb x;
  if (!x.Start(dir_ / "xvfb.log")) GTEST_SKIP() << "no X server for the window test: " << x.why();
  // The window is resized as a player would drag it wide: it must then draw the wide layout the
  // headless run draws, and a drag in it must still move the red car one cell.
  const std::vector<std::string> script = {"wait 1",
                                           kTapStart,
                                           "wait 1",
                                           kTapFirstLevel,
                                           "wait 2",
                                           "resize 1280 720",
                                           "wait 0.5",
                                           "shot OUT-wide.png",
                                           "drag-car 0 2 1",
                                           "wait 0.5",
                                           "dump OUT-moved.json",
                                           "quit"};
  ASSERT_EQ(Play("window", x.display(), script), 0) << Log("window");
  ASSERT_EQ(Play("headless", "", script), 0) << Log("headless");

  const nlohmann::json moved = Game("window-moved.json");
  ASSERT_TRUE(moved.contains("cars") && !moved["cars"].empty()) << moved.dump() << Log("window");
  EXPECT_EQ(moved["cars"][0].value("x", -1), 2) << "the drag in the wide window did not move the car one cell";
  EXPECT_EQ(moved, Game("headless-moved.json"));
  const Difference d = Compare(dir_ / "window-wide.png", dir_ / "headless-wide.png");
  ASSERT_TRUE(d.comparable) << d.why;
  EXPECT_LT(d.farShare, 0.01) << d.farShare * 100 << "% of the pixels differ";
  EXPECT_LT(d.meanDelta, 1.5);
}

// A window the player resized opens at that size the next time, and where it stood; --size wins.
TEST_F(WindowTest, TheWindowOpensAsItWasLeft) {
  Xvfb x;
  if (!x.Start(dir_ / "xvfb.log")) GTEST_SKIP() << "no X server for the window test: " << x.why();
  ASSERT_EQ(Play("first", x.display(), {"wait 0.5", "resize 800 600", "wait 0.5", "quit"}, false, "player"), 0)
      << Log("first");
  const std::optional<eng::WindowPlace> left = ReadWindowPlace(dir_ / "player-data" / kWindowPlaceFile);
  ASSERT_TRUE(left) << Log("first");
  EXPECT_EQ(left->width, 800);
  EXPECT_EQ(left->height, 600);

  ASSERT_EQ(Play("second", x.display(), {"wait 0.5", "quit"}, false, "player"), 0) << Log("second");
  auto shot = eng::Texture::LoadFile(dir_ / "second-final.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 800);
  EXPECT_EQ(shot->height(), 600);
  const std::optional<eng::WindowPlace> again = ReadWindowPlace(dir_ / "player-data" / kWindowPlaceFile);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *left) << "it stood where it was left";

  ASSERT_EQ(Play("sized", x.display(), {"wait 0.5", "quit"}, true, "player"), 0) << Log("sized");
  shot = eng::Texture::LoadFile(dir_ / "sized-final.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->height() * 720, shot->width() * 1280) << "--size gives the window its shape";
}

// The file holds one line of four whole numbers; anything else is no place, and the window opens
// centred as on a first run.
TEST(WindowPlaceFile, ReadsOnlyAPlace) {
  const eng::WindowPlace p{-20, 40, 800, 600};
  EXPECT_EQ(ParseWindowPlace(FormatWindowPlace(p)), p);
  EXPECT_EQ(ParseWindowPlace("10 20 640 480"), (eng::WindowPlace{10, 20, 640, 480}));
  for (const char* bad : {"", "10 20 640", "10 20 640 480 5", "10 20 640 x", "10 20 640.5 480", "10 20 10 480",
                          "10 20 640 99999", "9999999 0 640 480", "10 20 -640 480", "10\t20 640 480"})
    EXPECT_FALSE(ParseWindowPlace(bad)) << bad;
}

TEST_F(WindowTest, APlaceIsWrittenWholeAndReadBack) {
  const fs::path file = dir_ / kWindowPlaceFile;
  EXPECT_FALSE(ReadWindowPlace(file)) << "no file, no place";
  ASSERT_TRUE(WriteWindowPlace(file, {5, 6, 700, 900}));
  EXPECT_EQ(ReadWindowPlace(file), (eng::WindowPlace{5, 6, 700, 900}));
  EXPECT_FALSE(fs::exists(file.string() + ".part"));
  std::ofstream(file) << "not a place";
  EXPECT_FALSE(ReadWindowPlace(file));
  EXPECT_FALSE(WriteWindowPlace(dir_ / "missing-folder" / kWindowPlaceFile, {5, 6, 700, 900}));
}

}  // namespace
