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
      std::vector<std::atomic<int>> runs(count);
      pool.Run(count, [&](std::size_t i) { ++runs[i]; });
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "index " << i;
    }
    std::vector<std::atomic<int>> once(50);
    LevelJobs::ForEach(once.size(), jobs, [&](std::size_t i) { ++once[i]; });
    for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(once[i].load(), 1);
  }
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

// Background tasks run on no more threads at once than the limit, and foreground tasks handed in
// meanwhile still run; lifting the limit lets the rest go on every thread.
TEST(LevelJobsTest, BackgroundTasksKeepToTheirLimit) {
  LevelJobs::Pool pool(4);
  pool.LimitBackground(1);
  std::atomic<int> now{0}, most{0};
  std::vector<std::unique_ptr<LevelJobs::Pool::Task>> background;
  for (int i = 0; i < 12; ++i) {
    background.push_back(std::make_unique<LevelJobs::Pool::Task>([&] {
      const int n = ++now;
      for (int seen = most.load(); n > seen && !most.compare_exchange_weak(seen, n);) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      --now;
    }));
    pool.Submit(*background.back(), true);
  }
  std::atomic<int> foreground{0};
  std::vector<std::unique_ptr<LevelJobs::Pool::Task>> tasks;
  for (int i = 0; i < 6; ++i) {
    tasks.push_back(std::make_unique<LevelJobs::Pool::Task>([&] { ++foreground; }));
    pool.Submit(*tasks.back());
  }
  while (foreground.load() < 6) std::this_thread::yield();  // by the pool's threads alone
  while (!background[5]->done()) std::this_thread::yield();
  EXPECT_EQ(most.load(), 1);
  pool.LimitBackground(pool.size());
  for (auto& t : background) pool.Wait(*t);
  for (auto& t : tasks) pool.Wait(*t);
}

}  // namespace
