#pragma once
// Running the build's programs as a player or a script would, for the end-to-end tests: a command
// with its exit code and output, the game binary on an input script, and the state dumps it writes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct RunResult {
  // -1 when the shell could not start or was killed itself; a program killed under the shell reads
  // as 128 + the signal, as the shell reports it.
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs a shell command line as given (any redirection is the caller's). With keepLast set, the
// output is trimmed to about its last keepLast bytes while it is read, for very long runs.
RunResult RunShell(const std::string& command, std::size_t keepLast = 0);
// The same in two halves, for programs that run side by side: the command started (its output on
// the pipe, null when it could not start), then read to the end and closed.
std::FILE* StartShell(const std::string& command);
RunResult FinishShell(std::FILE* pipe, std::size_t keepLast = 0);
// The words quoted for the shell, one space apart.
std::string CommandLine(const std::vector<std::string>& words);
// Runs the program and its arguments, standard error joined to the output.
RunResult Run(const std::vector<std::string>& argv);
// The game binary with these arguments.
RunResult RunGame(const std::vector<std::string>& args);

// The lines into the file, one a line.
void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// The lines written to `script`, then the game run with `args` and `--script script`. `env` goes
// before the command ("NAME=value ...") when not empty.
RunResult PlayScript(const std::filesystem::path& script, const std::vector<std::string>& lines,
                     const std::vector<std::string>& args, const std::string& env = "");

// A state dump as JSON; a discarded value when the file is missing or not JSON.
nlohmann::json ReadDump(const std::filesystem::path& file);
// The dump's "game" object; an empty object when there is none.
nlohmann::json GameOf(const std::filesystem::path& dump);
// The text shown at a path of the dump's "ui" list; empty when there is none.
std::string UiTextAt(const std::filesystem::path& dump, const std::string& path);

// A test of the game binary: it must have been built, and the test gets a temporary folder of its
// own, removed afterwards.
class GameBinaryTest : public ::testing::Test {
 protected:
  explicit GameBinaryTest(std::string tag) : tag_(std::move(tag)) {}
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
  // Script lines that write a state dump or a screenshot into the test's folder.
  std::string Dump(const std::string& name) const { return "dump " + Path(name).string(); }
  std::string Shot(const std::string& name) const { return "shot " + Path(name).string(); }
  // The "game" object of a dump in the test's folder.
  nlohmann::json Game(const std::string& dump) const;

  std::filesystem::path dir_;

 private:
  std::string tag_;
};

}  // namespace test
