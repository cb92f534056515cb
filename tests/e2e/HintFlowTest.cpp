// The hint as a player meets it, through the real game binary, headless: on the hardest shipped
// level, twenty good moves and then a hint show the next move of a shortest solution from there,
// the hints followed win in par, and a move off the hint's path ends it (the next hint searches
// again). Then what a hint costs and what it caps: no second charge while one is on show, a paid
// hint kept for its level through the back key and a restart of the app, and the one-star cap of
// an attempt kept through leaving and re-entering but gone with Restart.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelSolver.h"
#include "game/services/StarCoins.h"
#include "tests/support/GameRun.h"
#include "tests/support/LevelRecords.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Screen pixels (from the top-left) on a 720 x 1280 screen: the menu's start button and the cells
// of the level select's first row.
constexpr const char* kTapStart = "tap 360 965";
const char* const kCells[] = {"tap 105 250", "tap 275 250", "tap 445 250", "tap 615 250"};
const std::string kPuzzle = "UIEngine/windows/zemlo_gamewindow";
const std::string kTapHint = "tap-ui " + kPuzzle + "/btn_tip";
const std::string kTapRestart = "tap-ui " + kPuzzle + "/btn_restart";
constexpr int kGoodMoves = 20;

std::string DragCar(const SolveData& m) {
  return "drag-car " + std::to_string(m.index) + " " + std::to_string(m.targetX) + " " + std::to_string(m.targetY);
}

// The board after the moves, as a level starting there.
CarDataList After(const CarDataList& level, const std::vector<SolveData>& moves) {
  std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
  EXPECT_TRUE(board);
  CarDataList out;
  if (!board) return out;
  for (const SolveData& m : moves) EXPECT_EQ(board->Apply(m), SlideResult::Ok);
  out.wh = board->wh();
  for (int i = 0; i < board->carCount(); ++i) out.list.push_back(board->car(i));
  return out;
}

SolveData StepOf(const json& game) {
  const json step = game.value("hintStep", json());
  if (!step.is_array() || step.size() != 3) return {-1, -1, -1};
  return test::StepOf(step[0].get<int>(), step[1].get<int>(), step[2].get<int>());
}

class HintFlowTest : public test::GameBinaryTest {
 protected:
  HintFlowTest() : GameBinaryTest("hint-e2e") {}

  void SetUp() override {
    GameBinaryTest::SetUp();
    // The first level (its first play is the guided one), the hardest shipped level, two small ones.
    const CatalogueRead shipped = LevelCodec::ReadFile(fs::path(ZEMLO_SOURCE_DIR) / "resources/Models/models.txt");
    ASSERT_TRUE(shipped.error.empty()) << shipped.error;
    ASSERT_GE(shipped.models.cps.size(), 1003u);
    ModelList mine;
    mine.cps = {shipped.models.cps[0], shipped.models.cps[1002], shipped.models.cps[1], shipped.models.cps[2]};
    hard_ = mine.cps[1];
    ASSERT_EQ(hard_.wh, 6);
    ASSERT_GT(static_cast<int>(hard_.steps.size()), kGoodMoves + 10);
    std::string error;
    ASSERT_TRUE(LevelCodec::WriteFile(Path("levels.json"), mine, LevelCodec::Layout::Compact, &error)) << error;
    // Every level open, and coins for the hints.
    for (const char* dev : {"open-all-levels", "add-100-money"}) {
      const test::RunResult r = test::RunGame(Args({"--dev", dev}));
      ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    // The guided first play over, and the wallet as the tests start.
    Play({"wait 1", kTapStart, "wait 1", kCells[0], "wait 2.5", "drag-car 0 3 1", "wait 0.5", Dump("setup.json")});
    ASSERT_TRUE(Game("setup.json").value("won", false));
    coins_ = Game("setup.json").value("coins", -1);
    ASSERT_GT(coins_, 2);
  }
  std::vector<std::string> Args(std::vector<std::string> more) const {
    std::vector<std::string> a{"--data-dir", Path("data").string(), "--catalogue", Path("levels.json").string()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  void Play(std::vector<std::string> lines) {
    lines.push_back("quit");
    const test::RunResult r =
        test::PlayScript(Path("script.txt"), lines, Args({"--headless", "--size", "720x1280", "--lang", "en"}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  // From the menu to level `index` of the catalogue, play started.
  static std::vector<std::string> Open(int index) {
    return {"wait 1", kTapStart, "wait 1", kCells[index], "wait 2.5"};
  }
  // The first good moves of the hard level: the start of its stored (shortest) solution.
  std::vector<SolveData> GoodMoves() const {
    return {hard_.steps.begin(), hard_.steps.begin() + kGoodMoves};
  }
  static std::vector<int> StarsOf(const json& game) {
    std::vector<int> out;
    for (const json& s : game.value("stars", json::array())) out.push_back(s.get<int>());
    return out;
  }
  // The toasts up in a state dump, by their text.
  std::vector<std::string> Toasts(const std::string& dump) const {
    std::vector<std::string> out;
    const json state = test::ReadDump(Path(dump));
    std::function<void(const json&, bool, bool)> walk = [&](const json& node, bool on, bool inTip) {
      on = on && node.value("active", false);
      inTip = inTip || node.value("name", "") == "messageTip";
      for (const json& c : node.value("components", json::array()))
        if (on && inTip && c.value("type", "") == "Text" && !c.value("text", "").empty())
          out.push_back(c.value("text", ""));
      for (const json& ch : node.value("children", json::array())) walk(ch, on, inTip);
    };
    if (!state.is_discarded())
      for (const json& root : state.value("scene", json::array())) walk(root, true, false);
    return out;
  }

  CarDataList hard_;
  int coins_ = 0;
};

TEST_F(HintFlowTest, AHintAfterTwentyGoodMovesShowsTheNextOptimalMoveAndLeadsToAWinInPar) {
  const std::vector<SolveData> good = GoodMoves();
  const int par = static_cast<int>(hard_.steps.size());
  // What a shortest solution from the twentieth move looks like: the game searches the same board.
  const SolveResult fromHere = LevelSolver::Solve(After(hard_, good));
  ASSERT_EQ(fromHere.moves, par - kGoodMoves) << "the stored solution is shortest";

  std::vector<std::string> s = Open(1);
  for (const SolveData& m : good) {
    s.push_back(DragCar(m));
    s.push_back("wait 0.3");
  }
  s.insert(s.end(), {Dump("before.json"), kTapHint, "wait 0.3", Dump("hint.json")});
  // The hints followed, one after the other.
  for (std::size_t i = 0; i < fromHere.steps.size(); ++i) {
    s.push_back(DragCar(fromHere.steps[i]));
    s.push_back("wait 0.3");
    if (i == 0) s.push_back(Dump("next.json"));
  }
  s.insert(s.end(), {"wait 0.5", Dump("won.json")});
  Play(s);

  const json before = Game("before.json");
  ASSERT_EQ(before.value("moves", -1), kGoodMoves);
  const json hint = Game("hint.json");
  EXPECT_TRUE(hint.value("hint", false));
  EXPECT_EQ(hint.value("moves", -1), kGoodMoves) << "the hint put the cars back";
  EXPECT_EQ(hint.value("coins", -1), coins_ - 1);
  const SolveData shown = StepOf(hint);
  // The move shown is the twenty-first of a shortest solution: after it the goal is par - 21 away.
  std::vector<SolveData> withHint = good;
  withHint.push_back(shown);
  EXPECT_EQ(LevelSolver::Solve(After(hard_, withHint)).moves, par - kGoodMoves - 1)
      << "shown: car " << int{shown.index} << " to " << int{shown.targetX} << "," << int{shown.targetY};
  EXPECT_EQ(shown, fromHere.steps[0]);
  EXPECT_EQ(hint.value("hintLeft", -1), par - kGoodMoves);
  EXPECT_NE(hint["puzzleScreen"].value("stats", "").find("Moves 20   Par 48"), std::string::npos);
  EXPECT_NE(hint["puzzleScreen"].value("stats", "").find("To go 28"), std::string::npos)
      << hint["puzzleScreen"].value("stats", "");

  const json next = Game("next.json");
  EXPECT_TRUE(next.value("hint", false)) << "the hinted move made, the next one is offered";
  EXPECT_EQ(StepOf(next), fromHere.steps[1]);
  EXPECT_EQ(next.value("hintLeft", -1), par - kGoodMoves - 1);
  EXPECT_EQ(next.value("coins", -1), coins_ - 1);

  const json won = Game("won.json");
  EXPECT_TRUE(won.value("won", false));
  EXPECT_EQ(won.value("moves", -1), par) << "the hints won in par";
  EXPECT_FALSE(won.value("hint", true));
  EXPECT_EQ(StarsOf(won).at(1), 1) << "a hint caps the attempt at one star";
}

TEST_F(HintFlowTest, AMoveOffTheHintEndsItAndTheNextHintSearchesFromThere) {
  const std::vector<SolveData> good = GoodMoves();
  const CarDataList at20 = After(hard_, good);
  const SolveResult fromHere = LevelSolver::Solve(at20);
  ASSERT_TRUE(fromHere.solved());
  // A legal move other than the hinted one: the first car that can slide somewhere else.
  std::optional<LevelBoard> board = LevelBoard::Make(at20, nullptr);
  ASSERT_TRUE(board);
  SolveData off{-1, -1, -1};
  for (int car = 0; car < board->carCount() && off.index < 0; ++car)
    for (int d = -5; d <= 5 && off.index < 0; ++d) {
      const Cell a = board->Anchor(car);
      const SolveData m = board->run(car).horizontal ? test::StepOf(car, a.x + d, a.y) : test::StepOf(car, a.x, a.y + d);
      if (d != 0 && !(m == fromHere.steps[0]) && board->CheckSlide(m) == SlideResult::Ok) off = m;
    }
  ASSERT_GE(off.index, 0);
  std::vector<SolveData> offPath = good;
  offPath.push_back(off);
  const SolveResult again = LevelSolver::Solve(After(hard_, offPath));
  ASSERT_TRUE(again.solved());

  std::vector<std::string> s = Open(1);
  for (const SolveData& m : good) {
    s.push_back(DragCar(m));
    s.push_back("wait 0.3");
  }
  s.insert(s.end(), {kTapHint, "wait 0.3", Dump("hint.json"), DragCar(off), "wait 0.3", Dump("off.json"), kTapHint,
                     "wait 0.3", Dump("again.json")});
  Play(s);

  ASSERT_EQ(StepOf(Game("hint.json")), fromHere.steps[0]);
  const json offDump = Game("off.json");
  EXPECT_EQ(offDump.value("moves", -1), kGoodMoves + 1);
  EXPECT_FALSE(offDump.value("hint", true)) << "another move ends the hint";
  EXPECT_FALSE(offDump.value("hintKept", true)) << "a hint ended by play is used up";
  EXPECT_EQ(offDump["puzzleScreen"].value("stats", "").find("To go"), std::string::npos);
  const json againDump = Game("again.json");
  EXPECT_TRUE(againDump.value("hint", false));
  EXPECT_EQ(againDump.value("moves", -1), kGoodMoves + 1);
  EXPECT_EQ(StepOf(againDump), again.steps[0]) << "the next hint searched the board as it stands";
  EXPECT_EQ(againDump.value("hintLeft", -1), again.moves);
  EXPECT_EQ(againDump.value("coins", -1), coins_ - 2) << "a new hint is a new sale";
}

TEST_F(HintFlowTest, APaidHintIsChargedOnceAndKeptForItsLevelThroughBackAndARestartOfTheApp) {
  // A hint, a second tap on the button, then the back key.
  std::vector<std::string> s = Open(2);
  s.insert(s.end(), {kTapHint, "wait 0.3", Dump("hint.json"), kTapHint, "wait 0.3", Dump("again.json"), "key back",
                     "wait 0.3", Dump("back.json")});
  Play(s);
  const json hint = Game("hint.json");
  ASSERT_TRUE(hint.value("hint", false));
  EXPECT_EQ(hint.value("coins", -1), coins_ - 1);
  const json again = Game("again.json");
  EXPECT_TRUE(again.value("hint", false));
  EXPECT_EQ(again.value("coins", -1), coins_ - 1) << "a tap while the hint is on show charged again";
  EXPECT_EQ(StepOf(again), StepOf(hint));
  EXPECT_EQ(Toasts("back.json"), std::vector<std::string>{"Your hint is kept for this level: the next one here is free."});

  // A new run of the app: the level's next hint costs nothing, and its attempt is still capped.
  s = Open(2);
  s.insert(s.end(), {Dump("reentered.json"), kTapHint, "wait 0.3", Dump("free.json"), "drag-car 1 2 2", "wait 0.3",
                     "drag-car 0 3 1", "wait 0.5", Dump("won.json")});
  Play(s);
  const json reentered = Game("reentered.json");
  EXPECT_TRUE(reentered.value("hintKept", false));
  EXPECT_TRUE(reentered.value("hintCapped", false));
  const json free = Game("free.json");
  EXPECT_TRUE(free.value("hint", false));
  EXPECT_EQ(free.value("coins", -1), coins_ - 1) << "the kept hint was charged again";
  const json won = Game("won.json");
  ASSERT_TRUE(won.value("won", false));
  EXPECT_EQ(won.value("moves", -1), 2);
  EXPECT_EQ(StarsOf(won).at(2), 1) << "leaving and coming back cleared the cap";
  EXPECT_FALSE(won.value("hintKept", true)) << "the win used the hint up";
}

TEST_F(HintFlowTest, RestartStartsANewAttemptAndKeepsThePaidHint) {
  // A hint, Restart, then a win at par without one: three stars. The hint stays open and free.
  std::vector<std::string> s = Open(3);
  s.insert(s.end(), {kTapHint, "wait 0.3", Dump("hint.json"), kTapRestart, "wait 0.3", Dump("restarted.json"),
                     "drag-car 2 3 3", "wait 0.3", "drag-car 0 3 1", "wait 0.5", Dump("won.json")});
  Play(s);
  ASSERT_TRUE(Game("hint.json").value("hint", false));
  const json restarted = Game("restarted.json");
  EXPECT_FALSE(restarted.value("hint", true));
  EXPECT_FALSE(restarted.value("hintCapped", true)) << "Restart kept the cap of the attempt before";
  EXPECT_TRUE(restarted.value("hintKept", false));
  EXPECT_EQ(Toasts("restarted.json"),
            std::vector<std::string>{"Your hint is kept for this level: the next one here is free."});
  const json won = Game("won.json");
  ASSERT_TRUE(won.value("won", false));
  EXPECT_EQ(StarsOf(won).at(3), 3);

  // Stars never go down: a capped win after it leaves the three.
  s = Open(3);
  s.insert(s.end(), {kTapHint, "wait 0.3", Dump("free.json"), "drag-car 2 3 3", "wait 0.3", "drag-car 0 3 1",
                     "wait 0.5", Dump("capped.json")});
  Play(s);
  // One coin went on the hint, and the level's first 3-star win gave one.
  EXPECT_EQ(Game("free.json").value("coins", -1), coins_ - 1 + StarCoins::kThreeStarCoins)
      << "the hint kept through Restart was charged";
  const json capped = Game("capped.json");
  ASSERT_TRUE(capped.value("won", false));
  EXPECT_TRUE(capped.value("hintCapped", false));
  EXPECT_EQ(StarsOf(capped).at(3), 3);
}

TEST_F(HintFlowTest, WithReplayFromTheStartChosenInTheSettingsAHintReplaysTheStoredSolution) {
  const std::string menu = "UIEngine/windows/zemlo_mainwindow";
  Play({"wait 1", "tap-ui " + menu + "/menu/set", "wait 1", "tap-ui " + menu + "/setting/fit/panel/replay/btnReplay",
        "wait 0.3", "tap-ui " + menu + "/setting/fit/panel/btnClose", "wait 1"});
  // The choice is stored: a new run plays by it.
  std::vector<std::string> s = Open(2);
  s.insert(s.end(), {"drag-car 1 2 1", "wait 0.3", Dump("moved.json"), kTapHint, "wait 0.5", Dump("hint.json")});
  Play(s);
  ASSERT_EQ(Game("moved.json").value("moves", -1), 1);
  const json hint = Game("hint.json");
  ASSERT_TRUE(hint.value("hint", false));
  EXPECT_EQ(hint.value("moves", -1), 0) << "the cars were not put back";
  EXPECT_EQ(StepOf(hint), (SolveData{1, 2, 2})) << "not the stored solution's first move";
  EXPECT_EQ(hint.value("hintLeft", -1), 2);
  EXPECT_EQ(hint.value("coins", -1), coins_ - 1);
}

}  // namespace
