// Peak memory of the real game as a player goes through it: the game binary run headless on a
// 1080 x 2340 phone screen (and level 1 on a 720 x 1280 one too), once per moment, with an input script, and the operating system's
// peak resident size of that process read when it ends. Moments:
//   Menu         the main menu up for two seconds;
//   LevelSelect  the level select flung to the end of the list;
//   LevelWon     the first level opened from the level select and played to the win.
//   MoreGames    the more-games screen opened on a catalogue served from a loopback server and
//                flung to the end of its list: the example catalogue of tools/promo (three
//                entries), and 256 entries (the documented most) with 1024 x 1024 PNG icons,
//                small files (a few KB) or large ones (about 1.9 MB, near the 2 MB limit).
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

#include "engine/assets/Texture.h"
#include "tests/engine/net/LoopbackServer.h"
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

Run RunGame(const std::string& script, const std::filesystem::path& dir, const std::vector<std::string>& extra = {},
            const std::string& size = "1080x2340") {
  Run r;
  const std::filesystem::path scriptFile = dir / "script.txt";
  std::ofstream(scriptFile) << script;
  std::string binary = test::GameBinary().string();
  if (const char* env = std::getenv("ZEMLO_BINARY"); env != nullptr && *env != '\0') binary = env;
  std::vector<std::string> args{binary,       "--headless",   "--size",   size,
                                "--data-dir", (dir / "data"), "--script", scriptFile.string()};
  if (const char* res = std::getenv("ZEMLO_RESOURCES"); res != nullptr && *res != '\0') {
    args.push_back("--resources");
    args.push_back(res);
  }
  args.insert(args.end(), extra.begin(), extra.end());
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

void Measure(benchmark::State& state, const std::vector<std::string>& lines, const std::string& mustDump,
             const std::vector<std::string>& extra = {}, const std::string& size = "1080x2340") {
  const std::filesystem::path dir = test::MakeTempDir("bench-memory");
  const std::filesystem::path dump = dir / "state.json";
  std::vector<std::string> all = lines;
  all.push_back("dump " + dump.string());
  all.push_back("quit");
  Run last;
  for (auto _ : state) last = RunGame(Join(all), dir, extra, size);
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

// The same on a 720 x 1280 screen (its start button and first level where that screen shows them).
void BM_PeakLevelWon720x1280(benchmark::State& state) {
  Measure(state, {"wait 1", "tap 360 965", "wait 1", "tap 105 245", "wait 2", "drag-car 0 3 1", "wait 3"},
          "\"won\": true", {}, "720x1280");
}
BENCHMARK(BM_PeakLevelWon720x1280)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the more-games screen ----

const std::filesystem::path kExample = std::filesystem::path(ZEMLO_SOURCE_DIR) / "tools" / "promo" / "example";

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A 1024 x 1024 PNG: flat colour (a few KB), or with `noisyRows` rows of random pixels first.
std::string IconPng(int noisyRows, const std::filesystem::path& dir) {
  eng::Texture t(1024, 1024);
  t.Fill(eng::Color(0.2f, 0.5f, 0.9f, 1));
  std::uint8_t* px = t.data();
  std::uint32_t seed = 12345;
  for (int y = 0; y < noisyRows; ++y)
    for (int x = 0; x < 1024; ++x)
      for (int c = 0; c < 3; ++c) {
        seed = seed * 1664525u + 1013904223u;
        px[(std::size_t(y) * 1024 + x) * 4 + c] = static_cast<std::uint8_t>(seed >> 24);
      }
  const auto file = dir / "icon.png";
  t.SavePng(file);
  return ReadBytes(file);
}

std::string Catalogue(int entries) {
  std::string doc = "{\"list\": [";
  for (int i = 0; i < entries; ++i) {
    const std::string id = std::to_string(100 + i);
    if (i > 0) doc += ",";
    doc += "{\"id\": " + id + ", \"en\": \"Game " + id + "\", \"cn\": \"Game " + id +
           "\", \"weight\": " + std::to_string(i) + ", \"state\": " + std::to_string(i % 3) +
           ", \"pos\": \"{\\\"listInt\\\": [2]}\", \"web_and\": \"https://play.google.com/store/apps/details?id=a.b" +
           id + "\"}";
  }
  return doc + "]}";
}

// Opens the more-games screen once the catalogue is in, and flings its list to the end.
void MeasureMoreGames(benchmark::State& state, const std::string& catalogue, const std::string& icon, int entries) {
  test::LoopbackServer server;
  server.http.Get(R"(/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    if (path == "table/Android/Google/InterpolateNew.txt") {
      res.set_content(catalogue.empty() ? ReadBytes(kExample / path) : catalogue, "text/plain");
    } else if (path.rfind("InterpolateIcon/", 0) == 0 && path.find("..") == std::string::npos) {
      if (!icon.empty())
        res.set_content(icon, "image/png");
      else if (std::filesystem::is_regular_file(kExample / path))
        res.set_content(ReadBytes(kExample / path), "image/jpeg");
      else
        res.status = 404;
    } else {
      res.status = 404;
    }
  });
  server.Start();
  std::vector<std::string> lines{"wait 1", "wait-net", "show-window Zemlo_MoreWindow", "wait 2"};
  for (int i = 0; i < 40; ++i) {
    lines.push_back("drag 540 2000 540 500 0.1");
    lines.push_back("wait 0.5");
  }
  lines.push_back("wait 3");
  Measure(state, lines, "\"mainPage\": " + std::to_string(entries),
          {"--lang", "en", "--promo-server", server.Url("/")});
}

void BM_PeakMoreGamesExample(benchmark::State& state) { MeasureMoreGames(state, "", "", 3); }
BENCHMARK(BM_PeakMoreGamesExample)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMoreGames256SmallIcons(benchmark::State& state) {
  const auto dir = test::MakeTempDir("bench-icons");
  const std::string icon = IconPng(0, dir);
  std::filesystem::remove_all(dir);
  state.counters["icon_KB"] = static_cast<double>(icon.size()) / 1024.0;
  MeasureMoreGames(state, Catalogue(256), icon, 256);
}
BENCHMARK(BM_PeakMoreGames256SmallIcons)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMoreGames256LargeIcons(benchmark::State& state) {
  const auto dir = test::MakeTempDir("bench-icons");
  const std::string icon = IconPng(540, dir);
  std::filesystem::remove_all(dir);
  if (icon.size() > (2u << 20)) {
    state.SkipWithError("the large icon came out over 2 MB");
    return;
  }
  state.counters["icon_KB"] = static_cast<double>(icon.size()) / 1024.0;
  MeasureMoreGames(state, Catalogue(256), icon, 256);
}
BENCHMARK(BM_PeakMoreGames256LargeIcons)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
