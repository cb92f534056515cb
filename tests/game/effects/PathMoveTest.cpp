// The waypoint mover in fixed steps of 0.02 s: the jump to the first point, the distance per step,
// when and how often the end is reported in each mode, offsets from the start position, and the
// game status gate.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/effects/PathMove.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/shell/KelGame.h"
#include "tests/support/EngineFixture.h"

namespace {

class PathMoveTest : public test::EngineTest {
 protected:
  PathMove* Make(std::vector<glm::vec3> points, float speed, PathMove::MoveType type, glm::vec3 start = {0, 0, 0}) {
    auto* go = eng::GameObject::Create("mover");
    go->transform()->SetLocalPosition(start);
    mover_ = go->AddComponent<PathMove>();
    mover_->paths = std::move(points);
    mover_->speed = speed;
    mover_->moveType = type;
    mover_->OnMoveEnd = [this] { ends_.push_back(steps_ + 1); };  // the step running now
    Step(1);                                                      // Start: the path is taken in before the first frame
    return mover_;
  }
  void Step(int n) {
    for (int i = 0; i < n; ++i) steps_ += engine().Frame(0.02);
  }
  glm::vec3 pos() const { return mover_->transform()->localPosition(); }

  PathMove* mover_ = nullptr;
  int steps_ = 0;
  std::vector<int> ends_;
};

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::length(a - b) <= eps; }

TEST_F(PathMoveTest, OnceJumpsToTheFirstPointMovesByTheStepAndEndsInTheStepAfterArriving) {
  PathMove* m = Make({{0, 10, 0}, {10, 10, 0}}, 10, PathMove::MoveType::Onece);
  EXPECT_TRUE(m->isStop);
  EXPECT_EQ(m->curList.size(), 2u);
  Step(5);
  EXPECT_EQ(pos(), glm::vec3(0, 0, 0)) << "nothing moves before StartMove";

  m->StartMove();
  EXPECT_EQ(pos(), glm::vec3(0, 10, 0));
  EXPECT_FALSE(m->isStop);
  const int start = steps_;
  Step(1);
  EXPECT_TRUE(Near(pos(), {0.2f, 10, 0}));
  Step(1);
  EXPECT_TRUE(Near(pos(), {0.4f, 10, 0}));
  while (!m->curList.empty() && steps_ - start < 100) Step(1);
  const int arrived = steps_ - start;
  EXPECT_GE(arrived, 50);  // 10 units at 0.2 a step; a float crumb may take one more
  EXPECT_LE(arrived, 51);
  EXPECT_EQ(pos(), glm::vec3(10, 10, 0));
  EXPECT_TRUE(ends_.empty());
  Step(1);
  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_EQ(ends_[0] - start, arrived + 1);
  EXPECT_TRUE(m->isStop);
  Step(50);
  EXPECT_EQ(ends_.size(), 1u);
  EXPECT_EQ(pos(), glm::vec3(10, 10, 0));
}

TEST_F(PathMoveTest, LocalWaypointsAreOffsetsFromTheStartPosition) {
  PathMove* m = Make({{0, 0, 0}, {4, 0, 0}}, 100, PathMove::MoveType::Onece, {5, 5, 0});
  EXPECT_EQ(m->paths[1], glm::vec3(9, 5, 0));
  m->StartMove();
  EXPECT_EQ(pos(), glm::vec3(5, 5, 0));
  Step(3);
  EXPECT_TRUE(Near(pos(), {9, 5, 0}));

  // ResetPaths offsets by the position now, changes the caller's list, and keeps the mover going.
  std::vector<glm::vec3> again{{0, 1, 0}, {0, 2, 0}};
  m->ResetPaths(again);
  EXPECT_TRUE(Near(again[0], {9, 6, 0}));
  EXPECT_EQ(m->curList, again);
  EXPECT_TRUE(m->isStop) << "ResetPaths leaves the movement state alone";
}

TEST_F(PathMoveTest, LoopStartsOverAndReportsEveryLap) {
  PathMove* m = Make({{0, 0, 0}, {9, 0, 0}}, 100, PathMove::MoveType::Loop);
  m->StartMove();
  Step(5);  // 2 a step, the last one short: at the far end
  EXPECT_TRUE(Near(pos(), {9, 0, 0}));
  EXPECT_TRUE(ends_.empty());
  Step(1);  // empty: back to the first point and on towards the second
  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_TRUE(Near(pos(), {2, 0, 0}));
  Step(5);
  EXPECT_EQ(ends_.size(), 2u);
  EXPECT_TRUE(Near(pos(), {2, 0, 0}));
  EXPECT_FALSE(m->isStop);
}

TEST_F(PathMoveTest, PingpongTravelsBackAlongThePath) {
  PathMove* m = Make({{0, 0, 0}, {9, 0, 0}, {9, 9, 0}}, 100, PathMove::MoveType::Pingpong);
  m->StartMove();
  Step(10);
  EXPECT_TRUE(Near(pos(), {9, 9, 0}));
  EXPECT_TRUE(ends_.empty());
  Step(1);  // reversed: starts at (9, 9) and heads for (9, 0)
  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_TRUE(Near(pos(), {9, 7, 0}));
  Step(9);
  EXPECT_TRUE(Near(pos(), {0, 0, 0}));
  EXPECT_EQ(ends_.size(), 1u);
  Step(1);  // forwards again
  EXPECT_EQ(ends_.size(), 2u);
  EXPECT_TRUE(Near(pos(), {2, 0, 0}));
}

TEST_F(PathMoveTest, PlayAwakeStartsBeforeTheFirstFrame) {
  auto* go = eng::GameObject::Create("mover");
  auto* m = go->AddComponent<PathMove>();
  m->paths = {{0, 3, 0}, {0, 4, 0}};
  m->isPlayAwake = true;
  m->speed = 10;
  Step(1);
  EXPECT_FALSE(m->isStop);
  EXPECT_TRUE(Near(go->transform()->localPosition(), {0, 3.2f, 0}));
}

TEST_F(PathMoveTest, StopContinueAndAStoppedGameHoldTheMover) {
  PathMove* m = Make({{0, 0, 0}, {100, 0, 0}}, 100, PathMove::MoveType::Onece);
  auto* game = eng::GameObject::Create("game")->AddComponent<KelGame>();
  m->game = game;
  m->StartMove();
  game->status = KelGame::GameStatus::Stop;
  Step(5);
  EXPECT_EQ(pos(), glm::vec3(0, 0, 0));
  game->status = KelGame::GameStatus::Gaming;
  Step(5);
  EXPECT_TRUE(Near(pos(), {10, 0, 0}));
  m->Stop();
  Step(5);
  EXPECT_TRUE(Near(pos(), {10, 0, 0}));
  m->Continue();
  Step(5);
  EXPECT_TRUE(Near(pos(), {20, 0, 0}));
}

TEST_F(PathMoveTest, TurnsToFaceTheNextPointUnlessFrozen) {
  PathMove* m = Make({{0, 0, 0}, {10, 0, 0}}, 1, PathMove::MoveType::Onece);
  m->isFreezeRotation = false;
  m->StartMove();
  Step(1);
  const glm::vec3 forward = m->transform()->TransformDirection({0, 0, 1});
  EXPECT_TRUE(Near(forward, {1, 0, 0}));
}

}  // namespace
