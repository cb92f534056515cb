// The daily puzzle on a store of its own: the day's board from a small pool, the streak written in
// one entry and read back by a new run, and the coin of a day's first solve.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/services/MoneyManager.h"
#include "game/shell/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

// Two boards of side 4: the red car one move from the exit, and one with a car to move first.
constexpr const char* kPool =
    R"({"cps":[)"
    R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],"steps":[{"index":0,"targetX":3,"targetY":1}],"wh":4},)"
    R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1},{"size":2,"pos":{"x":2.0,"y":0.0},"id":3,"dir":2}],)"
    R"("steps":[{"index":1,"targetX":2,"targetY":2},{"index":0,"targetX":3,"targetY":1}],"wh":4}]})";

// Every test gets a resource folder of its own, and the wallet and the puzzle are initialised
// after the settings because the store key checked below starts with the product name set here.
class DailyPuzzleTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameSettingsValues settings;
    settings.productName = "Zemlo";
    settings.packageName = "com.example.zemlo";
    GameSettings::Set(settings);
    resources_ = test::MakeTempDir("daily-res");
    std::filesystem::create_directories(resources_ / "Models");
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before Init reads the pool.
    std::ofstream(resources_ / "Models" / "daily.txt") << kPool;
    eng::Resources::SetRoot(resources_);
    MoneyManager::inst().Init();
    DailyPuzzle::inst().Init();
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(resources_, ec);
  }
  static int Coins() { return MoneyManager::inst().GetMoney(MoneyManager::MoneyType::Money1); }
  std::filesystem::path resources_;
};

TEST_F(DailyPuzzleTest, TheDayPicksItsBoardAndTodayFollowsTheGivenDate) {
  DailyPuzzle& daily = DailyPuzzle::inst();
  ASSERT_EQ(daily.PoolSize(), 2);
  const int d = DailyPool::kFirstDay;
  EXPECT_EQ(daily.BoardIndexOf(d), 0);
  EXPECT_EQ(daily.BoardIndexOf(d + 1), 1);
  ASSERT_NE(daily.BoardOf(d + 1), nullptr);
  EXPECT_EQ(daily.BoardOf(d + 1)->steps.size(), 2u);
  DailyPuzzle::SetTodayOverride(d + 5);
  EXPECT_EQ(DailyPuzzle::Today(), d + 5);
  DailyPuzzle::SetTodayOverride(std::nullopt);
  EXPECT_GT(DailyPuzzle::Today(), d) << "the clock's date, after the pool's first day";
}

TEST_F(DailyPuzzleTest, SolvesInARowGapsAndRepeatsAsStoredAndPaid) {
  DailyPuzzle& daily = DailyPuzzle::inst();
  const int d = DailyPool::kFirstDay + 100;
  const int coins = Coins();
  // coinsAdded is a running total, not the pay of one step. The streak goes 1, 2 on d and d + 1,
  // and the repeat changes neither number. Nothing is solved on d + 2, so d + 3 starts again at 1
  // but still pays, for a total of 3.
  struct Step {
    const char* what;
    int day;
    bool first;
    int streak;
    int coinsAdded;
  } steps[] = {
      {"first solve", d, true, 1, 1},      {"the next day", d + 1, true, 2, 2},
      {"that day again", d + 1, false, 2, 2}, {"a day missed", d + 3, true, 1, 3},
      {"the day after", d + 4, true, 2, 4},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(daily.RecordSolve(s.day), s.first) << s.what;
    EXPECT_EQ(daily.StreakOn(s.day), s.streak) << s.what;
    EXPECT_TRUE(daily.SolvedOn(s.day)) << s.what;
    EXPECT_EQ(Coins(), coins + s.coinsAdded) << s.what;
    // One entry holds the day and the streak together.
    EXPECT_EQ(engine().store().GetString("Zemlo_daily"), std::to_string(s.day) + " " + std::to_string(s.streak))
        << s.what;
  }
  // The last solve was on d + 4. On d + 5 the day can still be solved, so the 2 stands; by d + 6
  // the whole of d + 5 has passed without a solve.
  EXPECT_EQ(daily.StreakOn(d + 5), 2) << "kept through the next day";
  EXPECT_EQ(daily.StreakOn(d + 6), 0) << "gone once a day is missed";
}

TEST_F(DailyPuzzleTest, ANewRunReadsTheStreakAndADamagedEntryAsNone) {
  const int d = DailyPool::kFirstDay + 7;
  DailyPuzzle::inst().RecordSolve(d);
  DailyPuzzle::inst().RecordSolve(d + 1);
  DailyPuzzle::inst().Init();
  EXPECT_EQ(DailyPuzzle::inst().StreakOn(d + 1), 2);
  EXPECT_EQ(DailyPuzzle::inst().Stored().lastDay, d + 1);

  // An entry without a day number counts as no history: the streak reads 0, and d + 1, though
  // solved above, is a first solve again with a streak of 1.
  engine().store().SetString("Zemlo_daily", "yesterday");
  DailyPuzzle::inst().Init();
  EXPECT_EQ(DailyPuzzle::inst().StreakOn(d + 1), 0);
  EXPECT_TRUE(DailyPuzzle::inst().RecordSolve(d + 1));
  EXPECT_EQ(DailyPuzzle::inst().StreakOn(d + 1), 1);
}

TEST_F(DailyPuzzleTest, WithoutAPoolThereIsNoBoard) {
  std::filesystem::remove(resources_ / "Models" / "daily.txt");
  eng::Resources::SetRoot(resources_);
  // SetUp has already loaded two boards, so this Init must also let go of what was held; an empty
  // pool then answers with nullptr and -1.
  DailyPuzzle::inst().Init();
  EXPECT_EQ(DailyPuzzle::inst().PoolSize(), 0);
  EXPECT_EQ(DailyPuzzle::inst().BoardOf(DailyPool::kFirstDay), nullptr);
  EXPECT_EQ(DailyPuzzle::inst().BoardIndexOf(DailyPool::kFirstDay), -1);
}

}  // namespace
