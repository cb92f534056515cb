// A monkey on the whole game: seeded random input (taps, drags, flicks, two fingers, back keys,
// trips to the background) drives the real binary headless, and a state dump every few events is checked for
// what must always hold: the game keeps running and its frames keep coming, cars stand on the
// board and never on one another, coins are never negative, the window stack is sound (one top
// window, showing, named as the window in front), and no message box is left over a window it was
// not shown over.
//
// ZEMLO_MONKEY_EVENTS sets how many events (a short pass by default) and ZEMLO_MONKEY_SEED the seed
// (printed, so a failing run can be repeated; 1 by default).
// ZEMLO_MONKEY_KEEP_GOING=1 (for long runs) notes each problem and carries on with the next launch
// instead of stopping at the first; the test still fails, listing them. Long runs go in chunks of launches on one data
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBinary = test::GameBinary();
// A small window keeps each frame cheap (drawing dominates a headless frame); the UI scales to it.
constexpr int kWidth = 180, kHeight = 320;
constexpr int kEventsPerDump = 10;
constexpr int kEventsPerLaunch = 1000;

using test::ReadText;

// One random event as script lines, then a short rest.
std::string RandomEvent(std::mt19937& rng) {
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto seconds = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  // Half of all pointer events land on the board, where the cars are.
  auto point = [&] {
    if (uniform(0, 1) == 0) return std::pair<int, int>(uniform(28, 152), uniform(78, 202));
    return std::pair<int, int>(uniform(0, kWidth - 1), uniform(0, kHeight - 1));
  };
  std::ostringstream s;
  const int kind = uniform(0, 99);
  if (kind < 25) {
    // A monkey that knows a little of the way: the menu's start button, the first levels on the
    // level select, the two buttons of a dialog (the design's pixels, scaled to the window).
    static const std::pair<int, int> kPlaces[] = {{360, 965}, {105, 245}, {275, 245}, {445, 245},
                                                  {232, 770}, {488, 770}, {490, 980}, {230, 980}};
    const auto [x, y] = kPlaces[uniform(0, 7)];
    s << "tap " << x * kWidth / 720 << " " << y * kHeight / 1280 << "\n";
  } else if (kind < 50) {
    auto [x, y] = point();
    s << "tap " << x << " " << y << "\n";
  } else if (kind < 75) {  // a drag, mostly along a row or a column as a player moves a car
    auto [x, y] = point();
    int x2 = x, y2 = y;
    if (uniform(0, 2) > 0) {
      (uniform(0, 1) ? x2 : y2) += uniform(-100, 100);
    } else {
      x2 = uniform(0, kWidth - 1);
      y2 = uniform(0, kHeight - 1);
    }
    s << "drag " << x << " " << y << " " << x2 << " " << y2 << " " << seconds(0.05, 0.6) << "\n";
  } else if (kind < 84) {  // a flick: far and fast
    auto [x, y] = point();
    s << "drag " << x << " " << y << " " << uniform(-50, kWidth + 50) << " " << uniform(-50, kHeight + 50) << " "
      << seconds(0.0, 0.05) << "\n";
  } else if (kind < 87) {  // two fingers down at once, both moving, lifted one after the other
    auto [x, y] = point();
    auto [x2, y2] = point();
    s << "down " << x << " " << y << " 0\ndown " << x2 << " " << y2 << " 1\n";
    for (int i = uniform(1, 4); i > 0; --i)
      s << "wait " << seconds(0, 0.1) << "\nmove " << uniform(0, kWidth - 1) << " " << uniform(0, kHeight - 1)
        << " 0\nmove " << uniform(0, kWidth - 1) << " " << uniform(0, kHeight - 1) << " 1\n";
    const bool firstUpFirst = uniform(0, 1) == 0;
    s << "up " << x << " " << y << " " << (firstUpFirst ? 0 : 1) << "\nwait " << seconds(0, 0.1) << "\nup " << x2 << " "
      << y2 << " " << (firstUpFirst ? 1 : 0) << "\n";
  } else if (kind < 90) {  // a press, some wandering, a release somewhere else
    auto [x, y] = point();
    s << "down " << x << " " << y << "\n";
    for (int i = uniform(0, 3); i > 0; --i)
      s << "wait " << seconds(0, 0.1) << "\nmove " << uniform(0, kWidth - 1) << " " << uniform(0, kHeight - 1) << "\n";
    s << "up " << uniform(0, kWidth - 1) << " " << uniform(0, kHeight - 1) << "\n";
  } else if (kind < 96) {
    s << "key back\n";
  } else {
    s << "background\nwait " << seconds(0, 0.5) << "\nforeground\n";
  }
  s << "wait " << seconds(0.0, 0.4) << "\n";
  return s.str();
}

// The cells a car covers: its anchor is the front end in its facing direction (Left 0, Right 1,
// Up 2, Down 3; rows counted from the top).
std::vector<std::pair<int, int>> CellsOf(const nlohmann::json& car) {
  const int x = car.value("x", 0), y = car.value("y", 0), size = car.value("size", 0), dir = car.value("dir", 0);
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < size; ++i) {
    switch (dir) {
      case 0:
        cells.emplace_back(x + i, y);
        break;
      case 1:
        cells.emplace_back(x - i, y);
        break;
      case 2:
        cells.emplace_back(x, y + i);
        break;
      default:
        cells.emplace_back(x, y - i);
        break;
    }
  }
  return cells;
}

// What must hold in every dump; empty when it all does.
std::string CheckDump(const nlohmann::json& dump) {
  if (!dump.is_object() || !dump.contains("game")) return "no game state";
  const nlohmann::json& g = dump["game"];
  if (g.value("coins", -1) < 0) return "negative coins";
  const std::string status = g.value("status", "");
  if (status == "Gaming" || status == "Over" || status == "Stop") {
    const int side = g.value("side", 0);
    if (side < 4 || side > 6) return "board side " + std::to_string(side);
    std::set<std::pair<int, int>> taken;
    for (const auto& car : g.value("cars", nlohmann::json::array())) {
      for (auto cell : CellsOf(car)) {
        if (cell.first < 0 || cell.second < 0 || cell.first >= side || cell.second >= side) {
          // The main car leaves through the exit on a win.
          if (!(status == "Over" && car.value("id", 0) == 1)) return "car off the board: " + car.dump();
        }
        if (!taken.insert(cell).second)
          return "cars overlap at " + std::to_string(cell.first) + "," + std::to_string(cell.second);
      }
    }
  }
  const nlohmann::json stack = g.value("windowStack", nlohmann::json::array());
  std::set<std::string> names;
  for (const auto& w : stack)
    if (!names.insert(w.value("name", "")).second) return "a window twice in the stack: " + stack.dump();
  const std::string top = stack.empty() ? std::string() : stack.back().value("name", "");
  if (!stack.empty() && !stack.back().value("showing", false)) return "the top window is not showing: " + stack.dump();
  if (g.value("window", "") != top) return "the window in front is not the stack's top: " + stack.dump();
  for (const auto& box : g.value("messageBoxes", nlohmann::json::array()))
    if (box.value("over", "") != top) return "a message box over " + box.value("over", "") + " left up over " + top;
  return {};
}

TEST(MonkeyTest, RandomInputKeepsTheGameSound) {
  ASSERT_TRUE(fs::is_regular_file(kBinary)) << kBinary;
  const char* eventsText = std::getenv("ZEMLO_MONKEY_EVENTS");
  const int events = eventsText ? std::max(1, std::atoi(eventsText)) : 300;
  // A fixed seed by default: the short pass is the same run every time (a headless run is
  // deterministic for its seed and input); long runs pick their own.
  const char* seedText = std::getenv("ZEMLO_MONKEY_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 1u;
  std::printf("monkey: %d events, seed %u\n", events, seed);
  std::mt19937 rng(seed);
  const fs::path dir = test::MakeTempDir("monkey");

  const bool keepGoing = std::getenv("ZEMLO_MONKEY_KEEP_GOING") != nullptr;
  std::vector<std::string> problems;
  int done = 0, dumps = 0, onBoard = 0, withBox = 0, maxPassed = 0;
  std::set<std::string> windowsSeen;
  for (int launch = 0; done < events && (keepGoing || !::testing::Test::HasFailure()); ++launch) {
    const int n = std::min(kEventsPerLaunch, events - done);
    std::vector<fs::path> dumpFiles;
    {
      std::ofstream script(dir / "monkey.txt");
      script << "wait 1.5\n";
      for (int i = 0; i < n; ++i) {
        script << RandomEvent(rng);
        if ((i + 1) % kEventsPerDump == 0 || i + 1 == n) {
          dumpFiles.push_back(dir / ("dump-" + std::to_string(dumpFiles.size()) + ".json"));
          script << "wait 0.5\ndump " << dumpFiles.back().string() << "\n";  // the snap after a drag ends
        }
      }
      script << "quit\n";
    }
    fs::copy_file(dir / "monkey.txt", dir / ("launch-" + std::to_string(launch) + ".txt"),
                  fs::copy_options::overwrite_existing);
    // A hang shows as a run that never ends: the timeout tool stops it.
    const test::RunResult run =
        test::RunShell("timeout 900 " +
                           test::CommandLine({kBinary.string(), "--headless", "--lang", "en", "--size", "180x320",
                                              "--seed", std::to_string(seed + launch), "--data-dir",
                                              (dir / "data").string(), "--script", (dir / "monkey.txt").string()}) +
                           " 2>&1",
                       1u << 19);
    const std::string& output = run.output;
    const std::string where = "launch " + std::to_string(launch) + " (script kept as " +
                              (dir / ("launch-" + std::to_string(launch) + ".txt")).string() + ")";
    if (run.exitCode != 0) {
      const std::string problem = where + ": the game crashed, hung or failed; " +
                                  output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
      ASSERT_TRUE(keepGoing) << problem;
      problems.push_back(problem);
      done += n;
      continue;
    }

    long lastFrame = -1;
    for (std::size_t i = 0; i < dumpFiles.size(); ++i) {
      const nlohmann::json dump = test::ReadDump(dumpFiles[i]);
      const std::string problem = CheckDump(dump);
      if (!problem.empty()) {
        const std::string what = where + ", dump " + std::to_string(i) + " (after event " +
                                 std::to_string(done + (i + 1) * kEventsPerDump) + "): " + problem;
        ASSERT_TRUE(keepGoing) << what;
        problems.push_back(what);
        fs::copy_file(dumpFiles[i], dir / ("problem-" + std::to_string(problems.size()) + ".json"),
                      fs::copy_options::overwrite_existing);
        break;  // the rest of this launch follows from a state already wrong
      }
      const long frame = dump.value("frame", -1L);
      ASSERT_GT(frame, lastFrame) << where << ": frames stopped coming";
      lastFrame = frame;
      ++dumps;
      const nlohmann::json& g = dump["game"];
      windowsSeen.insert(g.value("window", ""));
      onBoard += g.value("status", "") == "Gaming";
      withBox += !g.value("messageBoxes", nlohmann::json::array()).empty();
      maxPassed = std::max(maxPassed, g.value("passedLevels", 0));
      fs::remove(dumpFiles[i]);
    }
    done += n;
  }
  std::string seen;
  for (const auto& w : windowsSeen) seen += " " + (w.empty() ? std::string("(none)") : w);
  std::printf(
      "monkey: %d events, %d state checks (%d on a level, %d with a message box up, %d levels passed); windows:%s\n",
      done, dumps, onBoard, withBox, maxPassed, seen.c_str());
  for (const std::string& p : problems) ADD_FAILURE() << p;
  if (!::testing::Test::HasFailure()) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

}  // namespace
