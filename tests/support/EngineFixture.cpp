/*
 * Gives a test its own engine, log record and scratch folder, and takes them down afterwards.
 * SetUp resets the process state, then builds the log capture, the folder and the engine in that
 * order; TearDown releases the engine before the capture and the folder. A LogCapture collects
 * entries through its subscription from construction to destruction, and its queries scan what has
 * been collected so far.
 */
#include "tests/support/EngineFixture.h"

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/ProcessState.h"

namespace test {

std::filesystem::path SourceResources() { return std::filesystem::path(ZEMLO_SOURCE_DIR) / "resources"; }
std::filesystem::path GameBinary() { return std::filesystem::path(ZEMLO_BINARY_DIR) / "zemlo"; }
std::filesystem::path LevelsToolBinary() { return std::filesystem::path(ZEMLO_BINARY_DIR) / "zemlo-levels"; }

std::string Quote(const std::string& s) {
  std::string q = "'";
  // A single quote cannot stand inside single quotes, so it closes the word, adds an escaped quote
  // and opens the word again: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

LogCapture::LogCapture() {
  // The callback holds this object's address, so the subscription must end before the object does;
  // the destructor sees to that.
  id_ = eng::Log::Subscribe([this](const eng::LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { eng::Log::Unsubscribe(id_); }

std::vector<std::string> LogCapture::Lines(eng::LogType type) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.type == type) out.push_back(e.message);
  return out;
}

bool LogCapture::Has(eng::LogType type, const std::string& text) const {
  for (const auto& e : entries_)
    if (e.type == type && e.message.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(eng::LogType type) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.type == type) ++n;
  return n;
}

std::filesystem::path MakeTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The process id keeps parallel test programs apart, and the counter separates two calls in one
  // process that read the same clock value.
  auto dir = std::filesystem::temp_directory_path() / ("zemlo-" + tag + "-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return dir;
}

void EngineTest::SetUp() {
  eng::ResetProcessState();
  eng::Log::SetDefaultSinkEnabled(false);
  log_ = std::make_unique<LogCapture>();
  dataDir_ = MakeTempDir("test");
  // Built after the capture, so lines logged by the constructor are recorded too.
  engine_ = std::make_unique<eng::Engine>();
  engine_->SetDataDir(dataDir_);
}

void EngineTest::TearDown() {
  engine_.reset();
  log_.reset();
  eng::ResetProcessState();
  // With an error code remove_all reports failure without throwing, so a leftover file does not
  // fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void EngineTest::RunFrames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine_->Frame(dt);
}

void EngineTest::RunSeconds(double seconds, double dt) {
  // Adding 0.5 rounds to the nearest frame: 1 s at 1/60 gives 60 even if the division lands just
  // below it.
  const int n = static_cast<int>(seconds / dt + 0.5);
  RunFrames(n, dt);
}

}  // namespace test
