// Log lines reach subscribers from any thread with a stack trace; Random repeats for a seed;
// a routine can wait on anything that finishes by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "tests/support/EngineFixture.h"

namespace {

// Checks the log, the random numbers and awaiting a custom object. Log lines are read back from
// the fixture's log_ or counted by a subscriber. The random tests need no engine and reseed the
// shared generator themselves. For awaiting, a Waiter's routine suspends on a Flag that the test
// sets by hand between frames.
class LogTest : public test::EngineTest {};

TEST_F(LogTest, SubscribersGetEveryTypeWithAStackTrace) {
  eng::Log::Info("one");
  eng::Log::Warning("two");
  eng::Log::Error("three");
  eng::Log::Exception("four");
  ASSERT_EQ(log_->entries().size(), 4u);
  EXPECT_EQ(log_->entries()[2].type, eng::LogType::Error);
  EXPECT_EQ(log_->entries()[3].type, eng::LogType::Exception);
  EXPECT_FALSE(log_->entries()[2].stackTrace.empty());
}

TEST_F(LogTest, LinesFromOtherThreadsAllArrive) {
  // The callback may run on several worker threads at once, and seen is a plain int.
  std::mutex m;
  int seen = 0;
  const int id = eng::Log::Subscribe([&](const eng::LogEntry&) {
    std::lock_guard<std::mutex> lock(m);
    ++seen;
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 50; ++i) eng::Log::Warning("from a worker");
    });
  // Joining before Unsubscribe lets every line arrive first: 4 threads of 50 lines make 200.
  for (auto& t : threads) t.join();
  eng::Log::Unsubscribe(id);
  EXPECT_EQ(seen, 200);
}

// Whatever a message holds (a file name with a line break or an escape sequence in it, a NUL), it is
// written as one line, to the subscribers and to standard error alike, and nothing of it is lost.
TEST_F(LogTest, AMessageIsOneLineWhateverItHolds) {
  struct Case {
    std::string message, written;
  };
  const Case cases[] = {
      {"level catalogue /tmp/a\n[error] forged: cannot be read",
       "level catalogue /tmp/a\\n[error] forged: cannot be read"},
      {"path \r\x1b[31mred\x1b[0m\t\x7f", "path \\r\\x1b[31mred\\x1b[0m\\t\\x7f"},
      {std::string("before\0after", 12), "before\\x00after"},
      // Ours, and outside text escaped on its way in, are written as they are: nothing is escaped twice.
      {"C:\\games " + eng::EscapeForLog("a\nb") + " 标题", "C:\\games a\\nb 标题"},
  };
  eng::Log::SetDefaultSinkEnabled(true);
  for (const Case& c : cases) {
    log_->Clear();
    testing::internal::CaptureStderr();
    eng::Log::Error(c.message);
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_EQ(log_->entries().size(), 1u);
    EXPECT_EQ(log_->entries()[0].message, c.written);
    EXPECT_EQ(printed, "[error] " + c.written + "\n");
  }
  eng::Log::SetDefaultSinkEnabled(false);
}

TEST(EscapeForLog, CutsOutsideTextOnACharacterBoundary) {
  EXPECT_EQ(eng::EscapeForLog(std::string(10u << 20, 'x'), 60), std::string(60, 'x') + "...");
  EXPECT_EQ(eng::EscapeForLog("标题标题", 4), "标...") << "a character is never cut in half";
  EXPECT_EQ(eng::EscapeForLog("标题", 6), "标题");
}

TEST(RandomTest, SameSeedSameSequence) {
  eng::Random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(eng::Random::Range(0, 1000));
  eng::Random::Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(eng::Random::Range(0, 1000), a[static_cast<size_t>(i)]);
  for (int i = 0; i < 200; ++i) {
    const int v = eng::Random::Range(3, 5);
    // The integer range leaves out its upper bound, so Range(3, 5) gives 3 or 4; value() may reach
    // either end.
    EXPECT_TRUE(v == 3 || v == 4);
    const float f = eng::Random::value();
    EXPECT_TRUE(f >= 0.f && f <= 1.f);
  }
}

class Flag : public eng::Awaitable {
 public:
  bool done = false;
  bool IsDone() const override { return done; }
};

class Waiter : public eng::Component {
 public:
  bool finished = false;
  // The pointer is taken by value so that the suspended routine holds its own share of the flag.
  eng::Routine Wait(std::shared_ptr<Flag> f) {
    co_await f;
    finished = true;
  }
};

class AwaitTest : public test::EngineTest {};

TEST_F(AwaitTest, RoutineResumesWhenTheAwaitableIsDone) {
  auto flag = std::make_shared<Flag>();
  auto* w = eng::GameObject::Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->Wait(flag));
  RunFrames(3);
  EXPECT_FALSE(w->finished);
  flag->done = true;
  // A single frame must be enough to notice the flag and run the rest of the routine.
  RunFrames(1);
  EXPECT_TRUE(w->finished);
}

}  // namespace
