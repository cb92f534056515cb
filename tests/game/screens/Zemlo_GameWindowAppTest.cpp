// The puzzle screen inside the real game binary: from the main menu through the level select to
// level 1, won by real pointer drags, on to level 2 with the win dialog's "yes", level 2 won too
// and left with "no". Taps are at the screen pixels of a 720 x 1280 window.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBinary = test::GameBinary();

using test::Quote;

nlohmann::json ReadGame(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  return j.is_object() && j.contains("game") ? j["game"] : nlohmann::json::object();
}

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
  std::string output;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  const int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  const nlohmann::json intro = ReadGame(dir / "intro.json");
  EXPECT_EQ(intro.value("window", ""), "Zemlo_GameWindow") << intro.dump();
  EXPECT_EQ(intro["puzzleScreen"].value("phase", ""), "playing") << intro.dump();
  EXPECT_EQ(intro["puzzleScreen"].value("title", ""), "Level 1");
  EXPECT_TRUE(intro["puzzleScreen"].value("help", false));  // the first play shows the way

  const nlohmann::json dialog = ReadGame(dir / "dialog.json");
  EXPECT_TRUE(dialog.value("won", false)) << dialog.dump();
  EXPECT_EQ(dialog["puzzleScreen"].value("phase", ""), "dialog");

  const nlohmann::json next = ReadGame(dir / "next.json");
  EXPECT_EQ(next.value("level", -1), 1) << next.dump();
  EXPECT_EQ(next.value("status", ""), "Gaming");
  EXPECT_EQ(next["puzzleScreen"].value("title", ""), "Level 2");
  EXPECT_FALSE(next.value("firstPlay", true));  // passing level 1 cleared the first-play flag

  const nlohmann::json left = ReadGame(dir / "left.json");
  EXPECT_NE(left.value("window", ""), "Zemlo_GameWindow") << left.dump();
  EXPECT_EQ(left["puzzleScreen"].value("phase", ""), "hidden");
  EXPECT_EQ(left.value("status", ""), "UnStart");

  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
