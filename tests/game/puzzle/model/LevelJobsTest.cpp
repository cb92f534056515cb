#include "game/puzzle/model/LevelJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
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

// A task is run once: by a thread of the pool, or by the one who waits for it when no thread has
// started it; a task taken back never runs. Tasks in the foreground go before the background.
TEST(LevelJobsTest, TasksRunOnceInTheirOrderAndCanBeTakenBack) {
  for (const int jobs : {1, 2, 4}) {
    SCOPED_TRACE(jobs);
    LevelJobs::Pool pool(jobs);
    std::vector<std::unique_ptr<LevelJobs::Pool::Task>> tasks;
    std::vector<std::atomic<int>> runs(40);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      tasks.push_back(std::make_unique<LevelJobs::Pool::Task>([&runs, i] { ++runs[i]; }));
      pool.Submit(*tasks.back(), i % 2 == 1);
    }
    const bool takenBack = pool.Withdraw(*tasks[39]);
    for (std::size_t i = 0; i + 1 < tasks.size(); ++i) pool.Wait(*tasks[i]);
    if (!takenBack) pool.Wait(*tasks[39]);
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << "task " << i;
    EXPECT_EQ(runs[39].load(), takenBack ? 0 : 1);
    EXPECT_TRUE(tasks[0]->done());
  }
  // One thread besides the caller, held busy: what it takes next is the foreground's first task.
  LevelJobs::Pool pool(2);
  std::atomic<bool> release{false};
  std::atomic<int> order{0};
  int foreground = -1, background = -1;
  LevelJobs::Pool::Task hold([&] {
    while (!release.load()) std::this_thread::yield();
  });
  LevelJobs::Pool::Task back([&] { background = order++; });
  LevelJobs::Pool::Task front([&] { foreground = order++; });
  pool.Submit(hold);
  while (pool.Withdraw(hold)) pool.Submit(hold);  // until the thread has started it
  pool.Submit(back, true);
  pool.Submit(front);
  release = true;
  while (!front.done() || !back.done()) std::this_thread::yield();  // both run by the pool's thread
  pool.Wait(hold);
  EXPECT_LT(foreground, background);
}

// Tasks handed in while every thread sleeps all run on the pool's threads, with nobody waiting
// for them: a thread woken passes the wake-up on. A caller can run a task handed in itself, and
// a thread woken for a task someone else took first must not keep the others from being woken.
TEST(LevelJobsTest, TasksHandedInWakeThePoolsThreadsEvenWhenTheCallerTakesSome) {
  using namespace std::chrono_literals;
  for (const int jobs : {2, 4}) {
    SCOPED_TRACE(jobs);
    LevelJobs::Pool pool(jobs);
    EXPECT_FALSE(pool.RunQueued());  // nothing handed in
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(round);
      std::this_thread::sleep_for(300us);  // every thread has watched its while and sleeps
      std::atomic<int> ran{0};
      LevelJobs::Pool::Task taken([&] { ++ran; });
      pool.Submit(taken);
      if (pool.RunQueued()) {
        EXPECT_TRUE(taken.done());  // the caller took it before any thread
        std::this_thread::sleep_for(300us);  // the thread woken for it has found nothing and sleeps again
      }
      std::vector<std::unique_ptr<LevelJobs::Pool::Task>> burst;
      for (int i = 0; i < 3 * jobs; ++i) {
        burst.push_back(std::make_unique<LevelJobs::Pool::Task>([&] {
          std::this_thread::sleep_for(50us);
          ++ran;
        }));
        pool.Submit(*burst.back());
      }
      const auto until = std::chrono::steady_clock::now() + 20s;  // a lost wake-up never ends
      auto allDone = [&] {
        for (const auto& t : burst) {
          if (!t->done()) return false;
        }
        return taken.done();
      };
      while (!allDone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100us);
      ASSERT_TRUE(allDone());
      EXPECT_EQ(ran.load(), 3 * jobs + 1);
    }
  }
  // Without threads a task runs when waited for, never by RunQueued.
  LevelJobs::Pool inPlace(1);
  int ran = 0;
  LevelJobs::Pool::Task task([&] { ++ran; });
  inPlace.Submit(task);
  EXPECT_FALSE(inPlace.RunQueued());
  EXPECT_EQ(ran, 0);
  inPlace.Wait(task);
  EXPECT_EQ(ran, 1);
}

}  // namespace
