// The menu's leaderboard button through the real game binary: with no platform game service it
// slides in the player's own results as the store holds them (a level won in play, a daily streak
// already stored), and the back key slides back to the menu.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/GameRun.h"

namespace {

const std::string kBoard = "UIEngine/windows/zemlo_rankwindow";

class LeaderboardTest : public test::GameBinaryTest {
 protected:
  LeaderboardTest() : GameBinaryTest("leaderboard-e2e") {}
  std::string TextAt(const std::string& dump, const std::string& path) const {
    return test::UiTextAt(Path(dump), path);
  }
};

TEST_F(LeaderboardTest, TheRankButtonShowsTheStoredResults) {
  // A four-day streak whose last day was yesterday (2027-01-02 is day 20820).
  {
    eng::KeyValueStore store(Path("data") / "store.db");
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("Zemlo_IsFirstEntry", 1);
    store.SetString("Zemlo_daily", "20820 4");
  }
  // The first level won in one move, then "no" back to the menu and the leaderboard button.
  const std::vector<std::string> lines = {
      "wait 1",        "tap 360 965", "wait 1", "tap 105 245", "wait 2", "drag-car 0 3 1", "wait 2.8", "tap 488 767",
      "wait 1.5",      Dump("menu.json"), "tap-ui UIEngine/windows/zemlo_mainwindow/menu/rank", "wait 1",
      Dump("board.json"), Shot("board.png"), "key back", "wait 1", Dump("back.json"), "quit"};
  const test::RunResult r =
      test::PlayScript(Path("script.txt"), lines,
                       {"--headless", "--size", "720x1280", "--lang", "en", "--today", "2027-01-03", "--data-dir",
                        Path("data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const nlohmann::json menu = Game("menu.json");
  ASSERT_EQ(menu.value("window", ""), "Zemlo_MainWindow") << menu.dump();
  int stars = 0;
  for (const auto& s : menu.value("stars", nlohmann::json::array())) stars += s.get<int>();
  const int levels = static_cast<int>(menu.value("stars", nlohmann::json::array()).size());
  ASSERT_GT(stars, 0) << "the level was won";

  const nlohmann::json board = Game("board.json");
  EXPECT_EQ(board.value("window", ""), "Zemlo_RankWindow");
  const nlohmann::json shown = board.value("leaderboard", nlohmann::json::object());
  EXPECT_EQ(shown.value("passed", -1), 1) << shown.dump();
  EXPECT_EQ(shown.value("levels", -1), levels);
  EXPECT_EQ(shown.value("stars", -1), stars);
  EXPECT_EQ(shown.value("maxStars", -1), levels * 3);
  EXPECT_EQ(shown.value("streak", -1), 4);
  // What the player reads.
  EXPECT_EQ(TextAt("board.json", kBoard + "/panel/levels/value"), "1 / " + std::to_string(levels));
  EXPECT_EQ(TextAt("board.json", kBoard + "/panel/stars/value"), std::to_string(stars) + " / " + std::to_string(levels * 3));
  EXPECT_EQ(TextAt("board.json", kBoard + "/panel/streak/value"), "4");
  EXPECT_EQ(TextAt("board.json", kBoard + "/panel/note"), "Online leaderboards come with the phone versions of the game.");

  EXPECT_EQ(Game("back.json").value("window", ""), "Zemlo_MainWindow");
}

}  // namespace
