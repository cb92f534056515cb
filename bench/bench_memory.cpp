// Peak memory of the real game as a player goes through it: the game binary run headless on a
// 1080 x 2340 phone screen, once per moment, with an input script, and the operating system's
// peak resident size of that process read when it ends. Moments:
//   Menu         the main menu up for two seconds;
//   LevelSelect  the level select flung to the end of the list;
//   LevelWon     the first level opened from the level select and played to the win.
// Counter peak_MB is that peak (the time is the whole run and means little). The binary is
// ZEMLO_BINARY when set, else the build's; ZEMLO_RESOURCES, when set, is passed as --resources.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

// Screen pixels on 1080 x 2340, from the top-left corner.
constexpr const char* kTapStart = "tap 540 1770";
constexpr const char* kTapFirstLevel = "tap 157 403";

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

struct Run {
  bool ok = false;
  std::string error;
  long peakKb = 0;
};

Run RunGame(const std::string& script, const std::filesystem::path& dir) {
  Run r;
  const std::filesystem::path scriptFile = dir / "script.txt";
  std::ofstream(scriptFile) << script;
  std::string binary = test::GameBinary().string();
  if (const char* env = std::getenv("ZEMLO_BINARY"); env != nullptr && *env != '\0') binary = env;
  std::vector<std::string> args{binary,       "--headless",   "--size",   "1080x2340",
                                "--data-dir", (dir / "data"), "--script", scriptFile.string()};
  if (const char* res = std::getenv("ZEMLO_RESOURCES"); res != nullptr && *res != '\0') {
    args.push_back("--resources");
    args.push_back(res);
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    r.error = "fork failed";
    return r;
  }
  if (pid == 0) {
    // Quiet child: its log lines are not the benchmark's output.
    if (std::FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), 1);
      dup2(fileno(null), 2);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  r.peakKb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    r.error = binary + " did not finish cleanly (status " + std::to_string(status) + ")";
    return r;
  }
  r.ok = true;
  return r;
}

void Measure(benchmark::State& state, const std::vector<std::string>& lines, const std::string& mustDump) {
  const std::filesystem::path dir = test::MakeTempDir("bench-memory");
  const std::filesystem::path dump = dir / "state.json";
  std::vector<std::string> all = lines;
  all.push_back("dump " + dump.string());
  all.push_back("quit");
  Run last;
  for (auto _ : state) last = RunGame(Join(all), dir);
  std::string text;
  if (std::ifstream in(dump); in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!last.ok) {
    state.SkipWithError(last.error.c_str());
    return;
  }
  if (!mustDump.empty() && text.find(mustDump) == std::string::npos) {
    state.SkipWithError(("the run did not get there: no " + mustDump + " in the state dump").c_str());
    return;
  }
  state.counters["peak_MB"] = static_cast<double>(last.peakKb) / 1024.0;
}

void BM_PeakMenu(benchmark::State& state) { Measure(state, {"wait 2"}, "\"Zemlo_MainWindow\""); }
BENCHMARK(BM_PeakMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakLevelSelect(benchmark::State& state) {
  std::vector<std::string> lines{"wait 1", kTapStart, "wait 1"};
  // Flings up the list, each carried on by the scroll view's inertia, until its end.
  for (int i = 0; i < 16; ++i) {
    lines.push_back("drag 540 2100 540 300 0.1");
    lines.push_back("wait 0.4");
  }
  lines.push_back("wait 2");
  Measure(state, lines, "\"Zemlo_CPWindow\"");
}
BENCHMARK(BM_PeakLevelSelect)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakLevelWon(benchmark::State& state) {
  Measure(state, {"wait 1", kTapStart, "wait 1", kTapFirstLevel, "wait 2", "drag-car 0 3 1", "wait 3"},
          "\"won\": true");
}
BENCHMARK(BM_PeakLevelWon)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
