/*
 * Starts shell commands through popen, collects their output and exit code, and reads back the
 * JSON state dumps the game writes. Every run ends in FinishShell, whichever helper built the
 * command line. The dump readers turn a missing or malformed file into a fallback value, so the
 * failure shows up in the calling test's own expectations.
 */
#include "tests/support/GameRun.h"

#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "tests/support/EngineFixture.h"

namespace test {

std::FILE* StartShell(const std::string& command) { return ::popen(command.c_str(), "r"); }

RunResult RunShell(const std::string& command, std::size_t keepLast) {
  return FinishShell(StartShell(command), keepLast);
}

RunResult FinishShell(std::FILE* p, std::size_t keepLast) {
  RunResult r;
  if (p == nullptr) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
    r.output.append(buf, n);
    // Trimming waits until the text passes twice keepLast, so each erase drops more than keepLast
    // bytes and long runs aren't shifted on every read. With keepLast 1000, 2500 bytes are cut to
    // the last 1000, while 1900 stay whole.
    if (keepLast != 0 && r.output.size() > 2 * keepLast) r.output.erase(0, r.output.size() - keepLast);
  }
  const int status = ::pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string CommandLine(const std::vector<std::string>& words) {
  std::string cmd;
  for (const auto& w : words) cmd += (cmd.empty() ? "" : " ") + Quote(w);
  return cmd;
}

// The redirection is appended after quoting; as a quoted word it would reach the program as an
// argument.
RunResult Run(const std::vector<std::string>& argv) { return RunShell(CommandLine(argv) + " 2>&1"); }

RunResult RunGame(const std::vector<std::string>& args) {
  std::vector<std::string> argv{GameBinary().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return Run(argv);
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const auto& l : lines) out << l << "\n";
}

RunResult PlayScript(const std::filesystem::path& script, const std::vector<std::string>& lines,
                     const std::vector<std::string>& args, const std::string& env) {
  // The stream closes when WriteLines returns, so the script is flushed before the game opens it.
  WriteLines(script, lines);
  std::vector<std::string> argv{GameBinary().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--script");
  argv.push_back(script.string());
  // env stays unquoted so that the shell reads it as assignments; values with spaces need the
  // caller's own quotes.
  return RunShell((env.empty() ? std::string() : env + " ") + CommandLine(argv) + " 2>&1");
}

nlohmann::json ReadDump(const std::filesystem::path& file) {
  // The false turns parse exceptions off.
  return nlohmann::json::parse(ReadText(file), nullptr, false);
}

nlohmann::json GameOf(const std::filesystem::path& dump) {
  const nlohmann::json j = ReadDump(dump);
  return j.is_discarded() || !j.contains("game") ? nlohmann::json::object() : j["game"];
}

std::string UiTextAt(const std::filesystem::path& dump, const std::string& path) {
  const nlohmann::json j = ReadDump(dump);
  if (j.is_discarded() || !j.contains("ui")) return "";
  for (const auto& e : j["ui"])
    if (e.value("path", "") == path) return e.value("text", "");
  return "";
}

void GameBinaryTest::SetUp() {
  ASSERT_TRUE(std::filesystem::is_regular_file(GameBinary()))
      << "the game binary " << GameBinary() << " is missing: build every target";
  dir_ = MakeTempDir(tag_);
}

void GameBinaryTest::TearDown() {
  std::error_code ec;
  // dir_ is still empty when SetUp stopped at its assertion, since TearDown runs even then.
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

nlohmann::json GameBinaryTest::Game(const std::string& dump) const { return GameOf(Path(dump)); }

}  // namespace test
