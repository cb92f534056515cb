// The helper every end-to-end test runs programs through: a program that fails or dies must never
// read as a clean run, and what it printed must reach the test whole (or its end, when trimmed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameRun.h"

namespace {

TEST(RunHelper, ExitCodesAndDeathsAreReportedAsTheyHappened) {
  const struct {
    const char* command;
    int exitCode;
    const char* output;
  } cases[] = {
      {"{ echo out; echo err >&2; } 2>&1", 0, "out\nerr\n"},
      {"echo failed; exit 3", 3, "failed\n"},
      {"echo dying; kill -9 $$", -1, "dying\n"},       // the shell itself killed: no exit code at all
      {"sh -c 'kill -SEGV $$' 2>/dev/null", 139, ""},  // a program killed under the shell, as it says
  };
  for (const auto& c : cases) {
    const test::RunResult r = test::RunShell(c.command);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.command;
    EXPECT_EQ(r.output, c.output) << c.command;
  }
}

TEST(RunHelper, ArgumentsReachTheProgramUnchanged) {
  const std::vector<std::string> words = {"it's", "two words", "$HOME", "a\"b", "*", ""};
  std::vector<std::string> argv = {"printf", "[%s]"};
  argv.insert(argv.end(), words.begin(), words.end());
  const test::RunResult r = test::Run(argv);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "[it's][two words][$HOME][a\"b][*][]");
}

TEST(RunHelper, ALongOutputKeepsItsEnd) {
  const test::RunResult r =
      test::RunShell("i=0; while [ $i -lt 20000 ]; do echo line $i; i=$((i+1)); done; echo last", 1000);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_LE(r.output.size(), 2000u);
  EXPECT_GE(r.output.size(), 1000u);
  EXPECT_EQ(r.output.substr(r.output.size() - 16), "line 19999\nlast\n");
}

}  // namespace
