// The daily puzzle through the real game binary, on dates given with --today: the menu's daily
// button opens the day's board, its win (played with drags as a finger makes them) stores the day
// and the streak and pays a coin, and the catalogue's progress never hears of it; the next date
// plays another board and the streak grows, the same date twice plays the same board and pays
// once, and a missed day shows the streak gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/puzzle/model/DailyPool.h"
#include "game/puzzle/model/LevelCodec.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

// Screen pixels from the top-left on a 720 x 1280 screen.
constexpr const char* kTapDaily = "tap 214 84";
constexpr const char* kTapMenu = "tap 232 770";    // the win dialog's left button
constexpr const char* kTapReplay = "tap 488 770";  // and its right one

class DailyFlowTest : public test::GameBinaryTest {
 protected:
  DailyFlowTest() : GameBinaryTest("daily-e2e") {}

  // The drags of the day's board's stored solution, each as "drag-car INDEX X Y".
  static std::vector<std::string> Solution(const std::string& date) {
    const CatalogueRead pool =
        LevelCodec::ReadFile(std::filesystem::path(ZEMLO_SOURCE_DIR) / "resources" / "Models" / "daily.txt");
    std::vector<std::string> out;
    if (pool.models.cps.empty()) return out;
    const int day = *DailyPool::ParseDay(date);
    const CarDataList& board =
        pool.models.cps[static_cast<std::size_t>(DailyPool::BoardOf(day, static_cast<int>(pool.models.cps.size())))];
    for (const SolveData& s : board.steps) {
      out.push_back("drag-car " + std::to_string(s.index) + " " + std::to_string(s.targetX) + " " +
                    std::to_string(s.targetY));
      out.push_back("wait 0.5");
    }
    return out;
  }

  // On `date`: the menu, the daily opened, its board won by the stored solution, back to the menu.
  void PlayDay(const std::string& date, const std::string& tag) {
    std::vector<std::string> lines{"wait 1", Dump(tag + "-menu.json"), kTapDaily, "wait 2.5", Dump(tag + "-start.json")};
    for (const std::string& line : Solution(date)) lines.push_back(line);
    for (const std::string& line : {std::string("wait 3"), Dump(tag + "-won.json"), std::string(kTapMenu),
                                    std::string("wait 1.5"), Dump(tag + "-after.json"), std::string("quit")})
      lines.push_back(line);
    const test::RunResult r = test::PlayScript(
        Path("script.txt"), lines,
        {"--headless", "--size", "720x1280", "--lang", "en", "--data-dir", Path("data").string(), "--today", date});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
};

TEST_F(DailyFlowTest, TwoDaysInARowGrowTheStreakAndTheSameDayPaysOnce) {
  PlayDay("2027-03-10", "d1");
  const nlohmann::json menu1 = Game("d1-menu.json");
  EXPECT_EQ(menu1["daily"].value("date", ""), "2027-03-10");
  EXPECT_EQ(menu1["daily"].value("streak", -1), 0);
  const int coins = menu1.value("coins", -1);
  const nlohmann::json start1 = Game("d1-start.json");
  EXPECT_EQ(start1.value("window", ""), "Zemlo_GameWindow");
  EXPECT_EQ(start1.value("level", 0), -1) << "not a catalogue level";
  EXPECT_EQ(start1["puzzleScreen"].value("title", ""), "Daily puzzle");
  const int par1 = start1.value("par", 0);
  EXPECT_EQ(par1, menu1["daily"].value("par", -1));
  EXPECT_GE(par1, 8);
  const nlohmann::json won1 = Game("d1-won.json");
  EXPECT_TRUE(won1.value("won", false));
  EXPECT_EQ(won1.value("moves", -1), par1);
  EXPECT_EQ(won1["puzzleScreen"].value("phase", ""), "dialog");
  EXPECT_EQ(won1["daily"].value("streak", -1), 1);
  EXPECT_TRUE(won1["daily"].value("solvedToday", false));
  EXPECT_EQ(won1.value("coins", -1), coins + 1) << "a daily solved gives a coin";
  EXPECT_EQ(won1.value("passedLevels", -1), 0) << "the catalogue's progress is untouched";
  for (const auto& s : won1["stars"]) ASSERT_EQ(s.get<int>(), 0);
  const nlohmann::json after1 = Game("d1-after.json");
  EXPECT_EQ(after1.value("window", ""), "Zemlo_MainWindow") << "the dialog goes back to the menu";

  // The next day, a new run: another board, and the streak carried over from the store.
  PlayDay("2027-03-11", "d2");
  const nlohmann::json menu2 = Game("d2-menu.json");
  EXPECT_EQ(menu2["daily"].value("streak", -1), 1);
  EXPECT_FALSE(menu2["daily"].value("solvedToday", true));
  EXPECT_NE(menu2["daily"].value("board", -1), menu1["daily"].value("board", -1));
  const nlohmann::json start2 = Game("d2-start.json");
  EXPECT_NE(start2["cars"], start1["cars"]) << "a different board on the next date";
  const nlohmann::json won2 = Game("d2-won.json");
  EXPECT_TRUE(won2.value("won", false));
  EXPECT_EQ(won2["daily"].value("streak", -1), 2);
  EXPECT_EQ(won2.value("coins", -1), coins + 2);

  // The same date again: the same board; a second win pays nothing and the streak stays.
  PlayDay("2027-03-11", "d2again");
  EXPECT_TRUE(Game("d2again-menu.json")["daily"].value("solvedToday", false));
  EXPECT_EQ(Game("d2again-start.json")["cars"], start2["cars"]) << "one date, one board";
  const nlohmann::json won3 = Game("d2again-won.json");
  EXPECT_TRUE(won3.value("won", false));
  EXPECT_EQ(won3["daily"].value("streak", -1), 2);
  EXPECT_EQ(won3.value("coins", -1), coins + 2);

  // Two days later the streak is gone until the next solve, which starts it at 1.
  PlayDay("2027-03-13", "d4");
  EXPECT_EQ(Game("d4-menu.json")["daily"].value("streak", -1), 0);
  EXPECT_EQ(Game("d4-won.json")["daily"].value("streak", -1), 1);
}

TEST_F(DailyFlowTest, TheSolvedDaySurvivesAKillAndReplayPlaysTheBoardAgain) {
  // Killed with the win dialog up: the day and its streak were stored at the win.
  const std::string date = "2027-05-20";
  std::vector<std::string> lines{"wait 1", Dump("menu.json"), kTapDaily, "wait 2.5"};
  for (const std::string& line : Solution(date)) lines.push_back(line);
  lines.insert(lines.end(), {"wait 3", Dump("won.json"), "wait 60", "quit"});
  test::WriteLines(Path("script.txt"), lines);
  const std::string game =
      test::CommandLine({test::GameBinary().string(), "--headless", "--lang", "en", "--script", Path("script.txt").string(),
                         "--data-dir", Path("data").string(), "--today", date});
  const std::string dump = test::Quote(Path("won.json").string());
  const std::string cmd = game + " >/dev/null 2>&1 & pid=$!; for i in $(seq 1200); do [ -s " + dump +
                          " ] && break; sleep 0.05; done; kill -9 $pid; wait $pid; exit 0";
  ASSERT_EQ(std::system(("sh -c " + test::Quote(cmd)).c_str()), 0);
  ASSERT_EQ(Game("won.json")["puzzleScreen"].value("phase", ""), "dialog");
  const int coins = Game("menu.json").value("coins", -1);

  // The next run on that date: solved, streak 1, the coin kept; the dialog's replay puts the board
  // back at its start, and winning it again changes nothing.
  std::vector<std::string> again{"wait 1", Dump("menu2.json"), kTapDaily, "wait 2.5"};
  for (const std::string& line : Solution(date)) again.push_back(line);
  again.insert(again.end(), {"wait 3", kTapReplay, "wait 1", Dump("replay.json"), "quit"});
  const test::RunResult r = test::PlayScript(
      Path("script2.txt"), again,
      {"--headless", "--size", "720x1280", "--lang", "en", "--data-dir", Path("data").string(), "--today", date});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json menu2 = Game("menu2.json");
  EXPECT_TRUE(menu2["daily"].value("solvedToday", false));
  EXPECT_EQ(menu2["daily"].value("streak", -1), 1);
  EXPECT_EQ(menu2.value("coins", -1), coins + 1);
  const nlohmann::json replay = Game("replay.json");
  EXPECT_EQ(replay["puzzleScreen"].value("phase", ""), "playing");
  EXPECT_EQ(replay.value("moves", -1), 0);
  EXPECT_FALSE(replay.value("won", true));
  EXPECT_EQ(replay.value("coins", -1), coins + 1) << "a second win of the day pays nothing";
  EXPECT_EQ(replay["daily"].value("streak", -1), 1);
}

TEST_F(DailyFlowTest, UndoAndHintWorkOnTheDailyBoardAsOnALevel) {
  const std::string date = "2027-01-03";
  const std::vector<std::string> solution = Solution(date);
  ASSERT_FALSE(solution.empty());
  const test::RunResult r = test::PlayScript(
      Path("script.txt"),
      {"wait 1", Dump("menu.json"), kTapDaily, "wait 2.5", solution[0], "wait 0.5", Dump("moved.json"),
       "tap-ui UIEngine/windows/zemlo_gamewindow/btn_undo", "wait 0.8", Dump("undone.json"),
       "tap-ui UIEngine/windows/zemlo_gamewindow/btn_tip", "wait 1.5", Dump("hint.json"), "quit"},
      {"--headless", "--size", "720x1280", "--lang", "en", "--data-dir", Path("data").string(), "--today", date});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Game("moved.json").value("moves", -1), 1);
  EXPECT_TRUE(Game("moved.json").value("canUndo", false));
  EXPECT_EQ(Game("undone.json").value("moves", -1), 0);
  const nlohmann::json hint = Game("hint.json");
  EXPECT_TRUE(hint.value("hint", false)) << "the hint shows on the daily board";
  EXPECT_EQ(hint.value("coins", -1), Game("menu.json").value("coins", -1) - 1) << "paid with a coin";
  EXPECT_FALSE(hint["daily"].value("solvedToday", true));
}

TEST_F(DailyFlowTest, TodayTakesOnlyARealDate) {
  for (const char* bad : {"2027-02-29", "tomorrow", "2027-1-3", ""}) {
    const test::RunResult r = test::RunGame({"--headless", "--frames", "1", "--data-dir", Path("data").string(), "--today", bad});
    EXPECT_EQ(r.exitCode, 2) << bad << ": " << r.output;
    EXPECT_NE(r.output.find("--today takes a date YYYY-MM-DD"), std::string::npos) << r.output;
  }
}

}  // namespace
