/*
 * Checks that the reusable pool and the one-off ForEach each run every index exactly once, by
 * giving each index its own counter.
 */
#include "game/puzzle/model/LevelJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Every piece of work runs exactly once, in every round, however many threads share it.
TEST(LevelJobsTest, EveryIndexRunsOnceInEveryRound) {
  for (const int jobs : {1, 2, 5}) {
    SCOPED_TRACE(jobs);
    LevelJobs::Pool pool(jobs);
    EXPECT_EQ(pool.size(), jobs);
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{200}}) {
      // Workers may count at the same time, so the counters are atomic; a count of 0 must simply
      // return.
      std::vector<std::atomic<int>> runs(count);
      pool.Run(count, [&](std::size_t i) { ++runs[i]; });
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "index " << i;
    }
    std::vector<std::atomic<int>> once(50);
    LevelJobs::ForEach(once.size(), jobs, [&](std::size_t i) { ++once[i]; });
    for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(once[i].load(), 1);
  }
  // Asking for 0 jobs must still resolve to at least one.
  EXPECT_GE(LevelJobs::Resolve(0), 1);
}

}  // namespace
