/*
 * Checks which operations a game accepts in which status, and what runs on each change. A
 * recording subclass writes its overridden hooks and its callbacks into one log, so the tests see
 * that the hook comes before the matching callback. Other tests run engine frames and count update
 * calls, to show that the status decides whether a game and the elements attached to it get their
 * normal updates. Starting statuses are assigned directly, so nothing is logged before the
 * operation under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/shell/GameElement.h"
#include "game/shell/KelGame.h"
#include "tests/support/EngineFixture.h"

namespace {

using Status = KelGame::GameStatus;

class RecordingGame : public KelGame {
 public:
  std::vector<std::string> log;
  // Fills the callbacks that a game may leave empty. They capture this, so each game logs into its
  // own vector.
  void Wire() {
    OnStart = [this] { log.push_back("OnStart"); };
    OnStop = [this] { log.push_back("OnStop"); };
    OnContinue = [this] { log.push_back("OnContinue"); };
    OnOver = [this] { log.push_back("OnOver"); };
    OnReset = [this] { log.push_back("OnReset"); };
  }
  int updates = 0;
  int fixedUpdates = 0;

 protected:
  // The number is the status while the hook runs. The table expects 1 here and 0 in DoResetGame,
  // so a hook called before the status changes would fail.
  void DoStartGame() override { log.push_back("DoStartGame:" + std::to_string(static_cast<int>(status))); }
  void DoStop() override { log.push_back("DoStop"); }
  void DoConinue() override { log.push_back("DoConinue"); }
  void DoOver() override { log.push_back("DoOver"); }
  void DoResetGame() override { log.push_back("DoResetGame:" + std::to_string(static_cast<int>(status))); }
  void DoUpdate() override { ++updates; }
  void DoFixedUpdate() override { ++fixedUpdates; }
};

class KelGameTest : public test::EngineTest {
 protected:
  RecordingGame* Make(Status s) {
    auto* g = eng::GameObject::Create("game")->AddComponent<RecordingGame>();
    g->Wire();
    // Written straight to the field, not through StartGame or Stop, so no hook runs and score and
    // money are untouched.
    g->status = s;
    return g;
  }
};

// One row of the table. An empty log means the operation is refused: no hook, no callback and no
// change of status.
struct Case {
  Status from;
  const char* op;
  Status to;
  std::vector<std::string> log;
};

// Turns the row's text into a call, which lets failure messages print it. A name that is not
// listed here calls nothing, so a new operation needs a branch as well as a row.
void Apply(KelGame& g, const std::string& op) {
  if (op == "StartGame") g.StartGame();
  else if (op == "Stop") g.Stop();
  else if (op == "Continue") g.Continue();
  else if (op == "Over") g.Over();
  else if (op == "RestartGame") g.RestartGame();
}

TEST_F(KelGameTest, StatusTable) {
  // Over is accepted even before a start and when the game is already over, and runs its hook
  // again. RestartGame goes through reset and then start, which gives four log entries, and it
  // works from Stop, where StartGame alone is refused.
  const std::vector<Case> cases = {
      {Status::UnStart, "StartGame", Status::Gaming, {"DoStartGame:1", "OnStart"}},
      {Status::Over, "StartGame", Status::Gaming, {"DoStartGame:1", "OnStart"}},
      {Status::Gaming, "StartGame", Status::Gaming, {}},
      {Status::Stop, "StartGame", Status::Stop, {}},
      {Status::Gaming, "Stop", Status::Stop, {"DoStop", "OnStop"}},
      {Status::UnStart, "Stop", Status::UnStart, {}},
      {Status::Over, "Stop", Status::Over, {}},
      {Status::Stop, "Continue", Status::Gaming, {"DoConinue", "OnContinue"}},
      {Status::Gaming, "Continue", Status::Gaming, {}},
      {Status::UnStart, "Continue", Status::UnStart, {}},
      {Status::UnStart, "Over", Status::Over, {"DoOver", "OnOver"}},
      {Status::Over, "Over", Status::Over, {"DoOver", "OnOver"}},
      {Status::Stop, "RestartGame", Status::Gaming, {"DoResetGame:0", "OnReset", "DoStartGame:1", "OnStart"}},
      {Status::Gaming, "RestartGame", Status::Gaming, {"DoResetGame:0", "OnReset", "DoStartGame:1", "OnStart"}},
  };
  for (const auto& c : cases) {
    RecordingGame* g = Make(c.from);
    g->score = 9;
    g->money = 9;
    Apply(*g, c.op);
    EXPECT_EQ(g->status, c.to) << c.op << " from " << static_cast<int>(c.from);
    EXPECT_EQ(g->log, c.log) << c.op << " from " << static_cast<int>(c.from);
    // OnStart is the last entry of every successful start, restarts included. Those rows must turn
    // the 9s into 0, and the others must leave them alone.
    const bool started = !c.log.empty() && c.log.back() == "OnStart";
    EXPECT_EQ(g->score, started ? 0 : 9) << c.op;
    EXPECT_EQ(g->money, started ? 0 : 9) << c.op;
  }
}

TEST_F(KelGameTest, StopThenContinueKeepsTheScore) {
  RecordingGame* g = Make(Status::UnStart);
  g->StartGame();
  const auto started = g->gameStartTime;
  EXPECT_GT(started, 0);
  g->AddScore(4);
  g->Stop();
  g->Continue();
  EXPECT_EQ(g->score, 4);
  // Continue must not pass through the start path, which would clear the 4 points and log a second
  // OnStart.
  EXPECT_EQ(g->gameStartTime, started);
  EXPECT_EQ(std::count(g->log.begin(), g->log.end(), "OnStart"), 1);
}

TEST_F(KelGameTest, ScoreAndMoneyListenersGetTheAmount) {
  RecordingGame* g = Make(Status::Gaming);
  int scored = 0, earned = 0;
  g->OnScoreChange = [&](int n) { scored = n; };
  g->AddScore(3);
  g->AddMoney(2);  // no listener: nothing happens
  g->OnMoneyChange = [&](int n) { earned = n; };
  g->AddMoney(5);
  EXPECT_EQ(scored, 3);
  EXPECT_EQ(earned, 5);
  // The listener got 5, the amount added, while the total is 2 + 5 = 7. The first 2 count although
  // nobody was listening.
  EXPECT_EQ(g->money, 7);
}

TEST_F(KelGameTest, GameRunsItsUpdateOnlyWhileGaming) {
  RecordingGame* g = Make(Status::Gaming);
  RunFrames(2);
  g->Stop();
  RunFrames(2);
  // Two frames while gaming give two updates; the two frames after Stop add none.
  EXPECT_EQ(g->updates, 2);
}

TEST_F(KelGameTest, GameRunsItsFixedStepOnlyWhileGaming) {
  RecordingGame* g = Make(Status::UnStart);
  RunSeconds(0.2);
  EXPECT_EQ(g->fixedUpdates, 0);
  g->StartGame();
  RunSeconds(0.2);
  const int whilePlaying = g->fixedUpdates;
  // 0.2 s holds about ten steps of 0.02 s. The lower bound leaves room for how steps fall into
  // frames.
  EXPECT_GE(whilePlaying, 5);  // 0.02 s steps
  g->Stop();
  RunSeconds(0.2);
  // No frame runs between Continue and Over, so no fixed step can fall into the short time of
  // gaming and the count must stay exact.
  g->Continue();
  g->Over();
  RunSeconds(0.2);
  EXPECT_EQ(g->fixedUpdates, whilePlaying);
}

// Counts the four hooks separately, so a call that goes to the wrong one shows up.
class RecordingElement : public GameElement {
 public:
  int normal = 0, whenStop = 0, fixedNormal = 0, fixedStop = 0;

 protected:
  void DoUpdate() override { ++normal; }
  void DoUpdateWhenStop() override { ++whenStop; }
  void DoFixedUpdate() override { ++fixedNormal; }
  void DoFixedUpdateWhenStop() override { ++fixedStop; }
};

TEST_F(KelGameTest, ElementFollowsItsGame) {
  RecordingGame* g = Make(Status::Over);
  auto* e = eng::GameObject::Create("e")->AddComponent<RecordingElement>();
  e->game = g;
  RunFrames(3, 0.02);
  EXPECT_EQ(e->normal, 0);
  // With the game over, each of the three frames goes to the stop variant. The hooks split on
  // gaming or not gaming.
  EXPECT_EQ(e->whenStop, 3);
  EXPECT_GT(e->fixedStop, 0);
  EXPECT_EQ(e->fixedNormal, 0);
  // isStop is narrower than that split: it is false for Over and true for Stop alone.
  EXPECT_FALSE(e->isStop());
  g->status = Status::Stop;
  EXPECT_TRUE(e->isStop());
  EXPECT_FALSE(e->isGaming());
}

TEST_F(KelGameTest, ElementWithoutGameRunsItsNormalHooks) {
  auto* e = eng::GameObject::Create("e")->AddComponent<RecordingElement>();
  RunFrames(3, 0.02);
  EXPECT_EQ(e->normal, 3);
  EXPECT_EQ(e->whenStop, 0);
  EXPECT_GT(e->fixedNormal, 0);
  // A null game counts as gaming, so an element works without being attached to one.
  EXPECT_TRUE(e->isGaming());
}

}  // namespace
