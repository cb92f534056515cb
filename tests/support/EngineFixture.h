#pragma once
// A fresh engine for each test: new process state, a temporary data folder, captured log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace test {

// Resources of the source tree, for tests that load real prefabs and tables.
std::filesystem::path SourceResources();
// The programs of the build, where the README says they are: build/zemlo and build/zemlo-levels.
std::filesystem::path GameBinary();
std::filesystem::path LevelsToolBinary();
// A word for the shell, in single quotes (for the programs the tests start through popen).
std::string Quote(const std::string& s);
// The whole file as bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<eng::LogEntry>& entries() const { return entries_; }
  std::vector<std::string> Lines(eng::LogType type) const;
  std::vector<std::string> Errors() const { return Lines(eng::LogType::Error); }
  // True when some line of the type contains the text.
  bool Has(eng::LogType type, const std::string& text) const;
  bool HasError(const std::string& text) const { return Has(eng::LogType::Error, text); }
  int Count(eng::LogType type) const;
  void Clear() { entries_.clear(); }

 private:
  int id_ = 0;
  std::vector<eng::LogEntry> entries_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  eng::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Runs frames of 1/60 s each.
  void RunFrames(int n, double dt = 1.0 / 60.0);
  // Runs frames until the given seconds have passed.
  void RunSeconds(double seconds, double dt = 1.0 / 60.0);

  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<LogCapture> log_;
  std::filesystem::path dataDir_;
};

// A unique empty folder under the system temporary folder, removed by the caller.
std::filesystem::path MakeTempDir(const std::string& tag);

}  // namespace test
