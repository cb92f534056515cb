/*
 * Follows a logged error from the log, through a cache in the key-value store, to log.txt in the
 * data folder. An error is put in the cache at once, and the next frame appends it to the file and
 * empties the cache. The tests check this order, errors from several threads, and text left in the
 * cache by an earlier run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"
#include "game/services/ErrorCatch.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

class ErrorCatchTest : public test::ShellTest {
 protected:
  std::string FileText() {
    std::ifstream in(dataDir() / "log.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(ErrorCatchTest, InitCreatesTheFileAndWritesNothingWithoutErrors) {
  ErrorCatch::inst()->Init();
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "log.txt"));
  eng::Log::Info("just saying");
  eng::Log::Warning("careful");
  RunFrames(2);
  EXPECT_EQ(FileText(), "");
}

TEST_F(ErrorCatchTest, ErrorsOfOneFrameReachTheFileInOrder) {
  ErrorCatch::inst()->Init();
  eng::Log::Error("first");
  eng::Log::Exception("second");
  // Before a frame has run, the text is in the store and the file is still empty.
  EXPECT_NE(engine().store().GetString("Zemlo_cache").find("second"), std::string::npos);
  EXPECT_EQ(FileText(), "");
  RunFrames(1);
  const std::string text = FileText();
  // Searching backwards from position 0 can match at the very start alone, so this means "starts
  // with".
  ASSERT_EQ(text.rfind("first\n", 0), 0u) << text;
  EXPECT_NE(text.find("second\n"), std::string::npos);
  EXPECT_LT(text.find("first\n"), text.find("second\n"));
  EXPECT_EQ(ErrorCatch::inst()->str(), "");
  EXPECT_EQ(engine().store().GetString("Zemlo_cache"), "");
}

TEST_F(ErrorCatchTest, EntriesFromOtherThreadsAreKept) {
  ErrorCatch::inst()->Init();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 25; ++i) eng::Log::Error("t" + std::to_string(t) + "-" + std::to_string(i) + ";");
    });
  // These frames overlap with the writers; the one after the joins picks up whatever is left.
  RunFrames(3);  // flushing while the threads write
  for (auto& th : threads) th.join();
  RunFrames(1);
  const std::string text = FileText();
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 25; ++i) {
      const std::string line = "t" + std::to_string(t) + "-" + std::to_string(i) + ";\n";
      const auto first = text.find(line);
      EXPECT_NE(first, std::string::npos) << line;
      // Searching on from the first match finds an entry that was written twice.
      EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "twice: " << line;
    }
}

TEST_F(ErrorCatchTest, TextCaughtBeforeACrashIsWrittenOnTheNextRun) {
  // Filling the cache before Init imitates a run that ended before its flush.
  engine().store().SetString("Zemlo_cache", "lost\nstack\n");
  ErrorCatch::inst()->Init();
  RunFrames(1);
  EXPECT_EQ(FileText(), "lost\nstack\n");
  Relaunch();
  ErrorCatch::inst()->Init();
  RunFrames(1);
  EXPECT_EQ(FileText(), "lost\nstack\n");  // appended once, not again
}

}  // namespace
