// The puzzle screen inside the real game binary: from the main menu through the level select to
// level 1, won by real pointer drags, on to level 2 with the win dialog's "yes", level 2 won too
// and left with "no". Taps are at the screen pixels of a 720 x 1280 window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBinary = test::GameBinary();

using test::Quote;

using test::GameOf;

TEST(Zemlo_GameWindowAppTest, LevelOneWonThenNextLevelThenBackToTheLevels) {
  ASSERT_TRUE(fs::is_regular_file(kBinary)) << kBinary;
  const fs::path dir = test::MakeTempDir("puzzle-app");
  const fs::path script = dir / "play.txt";
  {
    std::ofstream out(script);
    out << "wait 1.5\n"
           "tap 360 965\n"  // Start on the main menu
           "wait 1.0\n"
           "tap 105 245\n"  // level 1 on the level select (the first play: its hint replays)
           "wait 1.5\n"
           "dump "
        << (dir / "intro.json").string()
        << "\n"
           "drag-car 0 3 1\n"
           "wait 2.6\n"
           "dump "
        << (dir / "dialog.json").string()
        << "\n"
           "tap 232 770\n"  // "yes"
           "wait 0.6\n"
           "dump "
        << (dir / "next.json").string()
        << "\n"
           "drag-car 1 2 2\n"
           "drag-car 0 3 1\n"
           "wait 2.6\n"
           "tap 488 770\n"  // "no"
           "wait 0.6\n"
           "dump "
        << (dir / "left.json").string()
        << "\n"
           "quit\n";
  }
  const std::string cmd = Quote(kBinary.string()) + " --headless --size 720x1280 --lang en --data-dir " +
                          Quote((dir / "data").string()) + " --script " + Quote(script.string()) + " 2>&1";
  const test::RunResult r = test::RunShell(cmd);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const nlohmann::json intro = GameOf(dir / "intro.json");
  EXPECT_EQ(intro.value("window", ""), "Zemlo_GameWindow") << intro.dump();
  EXPECT_EQ(intro["puzzleScreen"].value("phase", ""), "playing") << intro.dump();
  EXPECT_EQ(intro["puzzleScreen"].value("title", ""), "Level 1");
  EXPECT_TRUE(intro["puzzleScreen"].value("help", false));  // the first play shows the way

  const nlohmann::json dialog = GameOf(dir / "dialog.json");
  EXPECT_TRUE(dialog.value("won", false)) << dialog.dump();
  EXPECT_EQ(dialog["puzzleScreen"].value("phase", ""), "dialog");

  const nlohmann::json next = GameOf(dir / "next.json");
  EXPECT_EQ(next.value("level", -1), 1) << next.dump();
  EXPECT_EQ(next.value("status", ""), "Gaming");
  EXPECT_EQ(next["puzzleScreen"].value("title", ""), "Level 2");
  EXPECT_FALSE(next.value("firstPlay", true));  // passing level 1 cleared the first-play flag

  const nlohmann::json left = GameOf(dir / "left.json");
  EXPECT_NE(left.value("window", ""), "Zemlo_GameWindow") << left.dump();
  EXPECT_EQ(left["puzzleScreen"].value("phase", ""), "hidden");
  EXPECT_EQ(left.value("status", ""), "UnStart");

  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
