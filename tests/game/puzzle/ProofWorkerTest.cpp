// The editor's prover: only the newest board asked for is answered (an answer to a board replaced
// meanwhile is never given), each answer once, and the answer is the solver's.
#include <gtest/gtest.h>

#include "game/puzzle/ProofWorker.h"
#include "game/puzzle/model/BoardText.h"

namespace {

CarDataList Board(const char* rows) {
  std::optional<CarDataList> level = BoardText::Parse(rows, nullptr);
  EXPECT_TRUE(level);
  return level ? *level : CarDataList{};
}

class ProofWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override { ProofWorker::SetWaitForAnswers(true); }
  void TearDown() override { ProofWorker::SetWaitForAnswers(false); }
};

TEST_F(ProofWorkerTest, OnlyTheNewestBoardIsAnsweredAndOnce) {
  ProofWorker worker;
  EXPECT_FALSE(worker.Poll()) << "nothing asked";
  EXPECT_FALSE(worker.Busy());
  // Many boards asked for in a row, as edits come: the answer is the last one's.
  const char* boards[] = {"..B.../..B.../AAB.../....../....../......", "....../....../AA..../....../....../......",
                          "..B.../..B.C./AAB.C./...DD./....../......"};
  for (const char* rows : boards) worker.Request(Board(rows));
  std::optional<BoardProof> answer = worker.Poll();
  ASSERT_TRUE(answer);
  EXPECT_EQ(BoardText::Format(answer->level, "/"), boards[2]);
  EXPECT_EQ(answer->verdict, BoardProof::Verdict::Solvable);
  EXPECT_EQ(answer->par, 3);
  EXPECT_FALSE(worker.Poll()) << "an answer is given once";
  EXPECT_FALSE(worker.Busy());
  // A board that cannot be won.
  worker.Request(Board("....../....../AA.BB./....../....../......"));
  answer = worker.Poll();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->verdict, BoardProof::Verdict::Unsolvable);
}

}  // namespace
