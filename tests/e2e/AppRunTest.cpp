// The real game binary, run headless as a person or a script would: input scripts, screenshots,
// recording and replaying a session, the state dump across launches and the developer commands.
// Each run gets a fresh data folder under a temporary folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

using test::RunGame;
using test::RunResult;

using test::ReadText;

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

class AppRunTest : public test::GameBinaryTest {
 protected:
  AppRunTest() : GameBinaryTest("e2e") {}

  // A headless launch against a data folder that runs 120 frames and returns the dump's "game".
  nlohmann::json LaunchAndDumpGame(const fs::path& data, const std::string& tag) const {
    const fs::path dump = Path("state-" + tag + ".json");
    const RunResult r =
        RunGame({"--headless", "--frames", "120", "--dump-state", dump.string(), "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, 0) << tag << ": " << r.output;
    const nlohmann::json j = test::ReadDump(dump);
    EXPECT_FALSE(j.is_discarded()) << tag << ": the dump is not JSON";
    if (j.is_discarded() || !j.contains("game")) {
      ADD_FAILURE() << tag << ": the dump has no \"game\" object";
      return nlohmann::json::object();
    }
    return j["game"];
  }
};

// Same size and the same pixels; reports the first pixel that differs.
::testing::AssertionResult SamePixels(const fs::path& a, const fs::path& b) {
  auto ta = eng::Texture::LoadFile(a);
  auto tb = eng::Texture::LoadFile(b);
  if (!ta || !tb) return ::testing::AssertionFailure() << "cannot read " << (ta ? b : a);
  if (ta->width() != tb->width() || ta->height() != tb->height())
    return ::testing::AssertionFailure() << "sizes differ: " << ta->width() << "x" << ta->height() << " and "
                                         << tb->width() << "x" << tb->height();
  const auto& pa = ta->pixels();
  const auto& pb = tb->pixels();
  for (std::size_t i = 0; i < pa.size(); ++i)
    if (pa[i] != pb[i]) {
      const std::size_t px = i / 4;
      return ::testing::AssertionFailure() << "pixel (" << px % static_cast<std::size_t>(ta->width()) << ", "
                                           << px / static_cast<std::size_t>(ta->width()) << ") differs";
    }
  return ::testing::AssertionSuccess();
}

// The dump without what differs between two runs by design: nothing, today. Kept as one place to
// say so should a field ever carry a clock or a path.
nlohmann::json ComparableDump(const fs::path& file) { return test::ReadDump(file); }

TEST_F(AppRunTest, HeadlessScriptWritesItsShotsAndTheFinalScreenshot) {
  WriteText(Path("s.txt"),
            "# a tap, a drag and a shot on the way\n"
            "wait 0.2\n"
            "tap 360 640\n"
            "drag 100 300 600 900 0.3\n"
            "shot " +
                Path("mid.png").string() +
                "\n"
                "wait 0.2\n");
  const RunResult r = RunGame({"--headless", "--script", Path("s.txt").string(), "--screenshot",
                               Path("final.png").string(), "--data-dir", Path("data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* name : {"mid.png", "final.png"}) {
    auto shot = eng::Texture::LoadFile(Path(name));
    ASSERT_NE(shot, nullptr) << name << " was not written as a PNG";
    EXPECT_EQ(shot->width(), 720);
    EXPECT_EQ(shot->height(), 1280);
  }
}

TEST_F(AppRunTest, SizeOptionSetsTheScreenshotSize) {
  const RunResult r = RunGame({"--headless", "--frames", "3", "--size", "480x800", "--screenshot",
                               Path("small.png").string(), "--data-dir", Path("data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto shot = eng::Texture::LoadFile(Path("small.png"));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 480);
  EXPECT_EQ(shot->height(), 800);
}

struct BadLine {
  const char* line;
  const char* why;  // a word the error should carry
};

TEST_F(AppRunTest, MalformedScriptLineStopsWithFileAndLine) {
  const BadLine cases[] = {
      {"tap 10", "tap"}, {"jump 1 2", "jump"}, {"drag 1 2 3", "drag"}, {"wait soon", "wait"}, {"key f2", "key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const fs::path script = Path("bad.txt");
    // The bad line is the third: a comment and a good command come first.
    WriteText(script, std::string("# start\nwait 0.1\n") + c.line + "\nshot " + Path("never.png").string() + "\n");
    const RunResult r = RunGame({"--headless", "--script", script.string(), "--screenshot",
                                 Path("never-final.png").string(), "--data-dir", Path("data").string()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(script.string() + ":3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
    // The script is checked before the game starts: nothing ran, nothing was written.
    EXPECT_FALSE(fs::exists(Path("never.png")));
    EXPECT_FALSE(fs::exists(Path("never-final.png")));
  }
}

TEST_F(AppRunTest, MissingScriptFileExitsWithAnError) {
  const RunResult r =
      RunGame({"--headless", "--script", Path("absent.txt").string(), "--data-dir", Path("data").string()});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("absent.txt"), std::string::npos) << r.output;
}

TEST_F(AppRunTest, RecordingAScriptedRunReplaysToTheSameScreenAndState) {
  // Taps, a press held still, a slow drag and the back key, with pauses between: every input path.
  WriteText(Path("s.txt"),
            "wait 0.25\n"
            "tap 360 640\n"
            "wait 0.1\n"
            "down 200 300\n"
            "wait 0.2\n"
            "move 260 420\n"
            "up 260 420\n"
            "drag 100 1000 620 200 0.4\n"
            "key back\n"
            "wait 0.3\n"
            "tap 650 60\n"
            "wait 0.2\n");
  const RunResult first = RunGame({"--headless", "--script", Path("s.txt").string(), "--record", Path("r.txt").string(),
                                   "--screenshot", Path("first.png").string(), "--dump-state",
                                   Path("first.json").string(), "--data-dir", Path("d1").string()});
  ASSERT_EQ(first.exitCode, 0) << first.output;

  // The recording holds what the script did, in the script format.
  const std::string rec = ReadText(Path("r.txt"));
  ASSERT_FALSE(rec.empty());
  for (const char* cmd : {"\ndown 360 640\n", "\nup 360 640\n", "\ndown 200 300\n", "\nmove 260 420\n",
                          "\nup 260 420\n", "\ndown 100 1000\n", "\nup 620 200\n", "\nkey back\n", "\ndown 650 60\n"})
    EXPECT_NE(rec.find(cmd), std::string::npos) << "no \"" << cmd + 1 << "\" in\n" << rec;

  // Replayed on a fresh data folder, and recorded again while it plays.
  const RunResult second = RunGame({"--headless", "--script", Path("r.txt").string(), "--record",
                                    Path("r2.txt").string(), "--screenshot", Path("second.png").string(),
                                    "--dump-state", Path("second.json").string(), "--data-dir", Path("d2").string()});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_TRUE(SamePixels(Path("first.png"), Path("second.png")));
  const nlohmann::json a = ComparableDump(Path("first.json"));
  const nlohmann::json b = ComparableDump(Path("second.json"));
  ASSERT_FALSE(a.is_discarded());
  ASSERT_FALSE(b.is_discarded());
  EXPECT_EQ(a["frame"], b["frame"]);
  EXPECT_EQ(a, b) << "the state dumps differ";
  // A replay's own recording is the recording: nothing lost, nothing shifted a frame.
  EXPECT_EQ(ReadText(Path("r2.txt")), rec);
}

TEST_F(AppRunTest, ARecordingReplaysOnTheScreenSizeItWasRecordedOn) {
  // Recorded on a smaller screen (a window shrunk to fit its display), replayed at the default size.
  WriteText(Path("s.txt"), "wait 1\ntap 240 643\nwait 1\n");  // the start button at 480 x 800
  const RunResult first =
      RunGame({"--headless", "--size", "480x800", "--script", Path("s.txt").string(), "--record",
               Path("r.txt").string(), "--dump-state", Path("first.json").string(), "--data-dir", Path("d1").string()});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(ReadText(Path("r.txt")).find("\nresize 480 800\n"), std::string::npos) << ReadText(Path("r.txt"));
  const RunResult second =
      RunGame({"--headless", "--script", Path("r.txt").string(), "--screenshot", Path("second.png").string(),
               "--dump-state", Path("second.json").string(), "--data-dir", Path("d2").string()});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  auto shot = eng::Texture::LoadFile(Path("second.png"));
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 480);
  EXPECT_EQ(shot->height(), 800);
  const nlohmann::json a = ComparableDump(Path("first.json"));
  EXPECT_EQ(a["game"].value("window", ""), "Zemlo_CPWindow") << "the tap missed the start button";
  EXPECT_EQ(a, ComparableDump(Path("second.json")));
}

TEST_F(AppRunTest, FirstLaunchGiftAndDeveloperCommandsAcrossLaunches) {
  const fs::path data = Path("data");
  nlohmann::json game = LaunchAndDumpGame(data, "first");
  EXPECT_EQ(game.value("coins", -1), 1);
  EXPECT_EQ(game.value("firstPlay", false), true);

  game = LaunchAndDumpGame(data, "second");
  EXPECT_EQ(game.value("coins", -1), 1) << "a second launch must not give the gift again";
  // The first-play flag lasts until a level is passed, not one launch.
  EXPECT_EQ(game.value("firstPlay", false), true);

  RunResult dev = RunGame({"--dev", "add-100-money", "--data-dir", data.string()});
  ASSERT_EQ(dev.exitCode, 0) << dev.output;
  EXPECT_FALSE(dev.output.empty()) << "a developer command says what it changed";
  game = LaunchAndDumpGame(data, "after-money");
  EXPECT_EQ(game.value("coins", -1), 101);

  dev = RunGame({"--dev", "clear-cache", "--data-dir", data.string()});
  ASSERT_EQ(dev.exitCode, 0) << dev.output;
  game = LaunchAndDumpGame(data, "after-clear");
  EXPECT_EQ(game.value("coins", -1), 1);
  EXPECT_EQ(game.value("firstPlay", false), true);
}

TEST_F(AppRunTest, UnknownDeveloperCommandFails) {
  const RunResult r = RunGame({"--dev", "make-me-rich", "--data-dir", Path("data").string()});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("make-me-rich"), std::string::npos) << r.output;
}

}  // namespace
