// Every shipped level played through the real game from the menu with seeded random raw pointer
// strokes (flicks, slow drags, drags into blockers and past the board edge, diagonals, releases
// between cells, two fingers, drag-and-back, bursts within one frame). After every stroke the
// game's state must hold: no two cars share a cell, every car is on the board and at rest on a
// cell, the move count only grows, and the moves the game recorded replay through the level model
// as legal slides to exactly the cars on screen; a win only when that replay puts the main car on
// the exit.
//
// Strokes per level and the seed come from ZEMLO_STROKES (default 6) and ZEMLO_STROKE_SEED; the
// parallel game processes from ZEMLO_STROKE_JOBS (default 2); ZEMLO_STROKE_LEVELS plays only the
// first levels. ZEMLO_STROKE_EVERY (default 5) plays every Nth level, from an offset the seed picks,
// so the short pass stays short on a large catalogue while successive seeds cover all of it;
// scripts/strokes.sh runs a long pass over every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelRules.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A small window keeps the software rendering cheap; the layout scales with the width.
constexpr int kWidth = 180;
constexpr int kHeight = 320;
// The menu's start button and the second cell of a two-level select, in script pixels.
constexpr const char* kSetup[] = {"wait 0.8", "tap 90 241", "wait 1", "tap 111 66", "wait 1.8"};
constexpr const char* kFrame = "wait 0.0167";

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return end != v && n >= 0 ? static_cast<int>(n) : fallback;
}

// ZEMLO_GAME names another game binary (the long pass plays a copy, so the build may go on).
fs::path Game() {
  const char* v = std::getenv("ZEMLO_GAME");
  return v != nullptr && *v != '\0' ? fs::path(v) : test::GameBinary();
}

int Run(const std::vector<std::string>& args, std::string* output) {
  // A copy of the game (the long pass) is not in its build folder, so it is told where the data is.
  std::vector<std::string> argv{Game().string(), "--resources", test::SourceResources().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const test::RunResult r = test::Run(argv);
  if (output) *output = r.output;
  return r.exitCode;
}

// Where the cells of a board side are on screen.
struct Board {
  float cellX = 0, cellY = 0;  // centre of cell (0, 0), script pixels
  float cell = 0;              // pixels from one cell centre to the next
};

// One stroke as script lines, written in cells of the board (cell centres at whole numbers).
class StrokeMaker {
 public:
  StrokeMaker(std::uint32_t seed, int side, const Board& board) : rng_(seed), side_(side), board_(board) {}

  std::vector<std::string> Next() {
    lines_.clear();
    const glm::vec2 start = RandomPoint();
    const bool alongX = Coin();
    const float reach = static_cast<float>(side_);
    switch (Int(0, 7)) {
      case 0: {  // flick: a few big jumps
        glm::vec2 to = start;
        to[alongX ? 0 : 1] += Sign() * Real(1.0f, reach + 2.0f);
        Stroke(0, start, to, Int(1, 3));
        break;
      }
      case 1: {  // slow drag
        glm::vec2 to = start;
        to[alongX ? 0 : 1] += Sign() * Real(0.3f, reach);
        Stroke(0, start, to, Int(8, 30));
        break;
      }
      case 2: {  // into the blockers and past the board edge
        glm::vec2 to = start;
        to[alongX ? 0 : 1] = Coin() ? -3.0f : reach + 2.0f;
        Stroke(0, start, to, Int(2, 10));
        break;
      }
      case 3: {  // diagonal
        const glm::vec2 to = start + glm::vec2(Sign() * Real(0, reach), Sign() * Real(0, reach));
        Stroke(0, start, to, Int(3, 15));
        break;
      }
      case 4: {  // released between two cells
        glm::vec2 to = start;
        const int axis = alongX ? 0 : 1;
        to[axis] = std::floor(to[axis] + Sign() * static_cast<float>(Int(0, side_))) + Real(0.35f, 0.65f);
        Stroke(0, start, to, Int(4, 12));
        break;
      }
      case 5: {  // two fingers on two places at once
        const glm::vec2 other = RandomPoint();
        glm::vec2 to0 = start, to1 = other;
        to0[alongX ? 0 : 1] += Sign() * Real(0.5f, reach);
        to1[Coin() ? 0 : 1] += Sign() * Real(0.5f, reach);
        const int steps = Int(3, 12);
        Line("down", 0, start);
        if (Coin()) Frame();
        Line("down", 1, other);
        for (int i = 1; i <= steps; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(steps);
          Line("move", 0, start + (to0 - start) * t);
          Line("move", 1, other + (to1 - other) * t);
          Frame();
        }
        const bool firstUp = Coin();
        Line("up", firstUp ? 0 : 1, firstUp ? to0 : to1);
        if (Coin()) Frame();
        Line("up", firstUp ? 1 : 0, firstUp ? to1 : to0);
        break;
      }
      case 6: {  // out and back again
        glm::vec2 far = start;
        far[alongX ? 0 : 1] += Sign() * Real(0.5f, reach);
        glm::vec2 back = start;
        back[alongX ? 0 : 1] += Real(-0.4f, 0.4f);
        Line("down", 0, start);
        Frame();
        Path(0, start, far, Int(3, 10));
        Path(0, far, back, Int(3, 10));
        Line("up", 0, back);
        break;
      }
      default: {  // a burst of movements within one frame, then a jump
        Line("down", 0, start);
        Frame();
        glm::vec2 p = start;
        for (int i = Int(2, 8); i > 0; --i) {
          p += glm::vec2(Real(-1.5f, 1.5f), Real(-1.5f, 1.5f));
          Line("move", 0, p);
        }
        Frame();
        Line("up", 0, p);
        break;
      }
    }
    // Let the car settle, sometimes linger so the menu behind moves on, then read the state.
    lines_.push_back("wait 0.05");
    if (Int(0, 9) == 0) lines_.push_back("wait " + std::to_string(Real(0.1f, 1.5f)));
    return lines_;
  }

 private:
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  bool Coin() { return Int(0, 1) == 1; }
  float Sign() { return Coin() ? 1.0f : -1.0f; }
  glm::vec2 RandomPoint() {
    return {static_cast<float>(Int(0, side_ - 1)) + Real(-0.45f, 0.45f),
            static_cast<float>(Int(0, side_ - 1)) + Real(-0.45f, 0.45f)};
  }
  void Frame() { lines_.push_back(kFrame); }
  void Line(const char* op, int finger, glm::vec2 c) {
    const float x = board_.cellX + c.x * board_.cell;
    const float y = board_.cellY + c.y * board_.cell;
    std::ostringstream s;
    s << op << ' ' << std::lround(x) << ' ' << std::lround(y) << ' ' << finger;
    lines_.push_back(s.str());
  }
  // Movements from `from` to `to` over `steps` frames (the first movement a frame after now).
  void Path(int finger, glm::vec2 from, glm::vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) {
      Line("move", finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Frame();
    }
  }
  void Stroke(int finger, glm::vec2 from, glm::vec2 to, int steps) {
    Line("down", finger, from);
    Frame();
    Path(finger, from, to, steps);
    Line("up", finger, to);
  }

  std::mt19937 rng_;
  int side_;
  Board board_;
  std::vector<std::string> lines_;
};

// What the state must say after a stroke; empty when it holds.
std::string CheckState(const CarDataList& level, const json& g, int* lastMoves, bool* won) {
  if (g.value("window", "") != "Zemlo_GameWindow") return "the puzzle screen is no longer in front";
  const std::string status = g.value("status", "");
  if (status != "Gaming" && status != "Over") return "status " + status;
  const json& cars = g["cars"];
  if (!cars.is_array() || cars.size() != level.list.size()) return "the dump lists " + cars.dump();
  std::vector<int> cells(static_cast<std::size_t>(level.wh * level.wh), -1);
  CarDataList now = level;
  for (const json& c : cars) {
    const int i = c.value("index", -1);
    if (i < 0 || i >= static_cast<int>(level.list.size())) return "car index " + c.dump();
    if (c.value("offCell", 1.0) > 0.01) return "car " + std::to_string(i) + " rests between cells: " + c.dump();
    CarData& d = now.list[static_cast<std::size_t>(i)];
    d.pos = {c.value("x", -99), c.value("y", -99)};
    for (const glm::vec2 p : LevelRules::GetCarAllPos(d)) {
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      if (x < 0 || y < 0 || x >= level.wh || y >= level.wh)
        return "car " + std::to_string(i) + " is off the board: " + c.dump();
      int& cell = cells[static_cast<std::size_t>(y * level.wh + x)];
      if (cell >= 0) return "cars " + std::to_string(cell) + " and " + std::to_string(i) + " share a cell: " + c.dump();
      cell = i;
    }
  }
  const int moves = g.value("moves", -1);
  if (moves < *lastMoves)
    return "the move count fell from " + std::to_string(*lastMoves) + " to " + std::to_string(moves);
  *lastMoves = moves;

  // The recorded moves, replayed from the start, must be legal and lead to exactly this board.
  std::string error;
  std::optional<LevelBoard> board = LevelBoard::Make(level, &error);
  if (!board) return "the level does not stand on its board: " + error;
  const json& list = g["moveList"];
  if (!list.is_array() || static_cast<int>(list.size()) != moves) return "recorded moves " + list.dump();
  for (std::size_t k = 0; k < list.size(); ++k) {
    const SolveData step{static_cast<std::int8_t>(list[k][0].get<int>()), static_cast<std::int8_t>(list[k][1].get<int>()),
                         static_cast<std::int8_t>(list[k][2].get<int>())};
    const SlideResult r = board->Apply(step);
    if (r != SlideResult::Ok)
      return "recorded move " + std::to_string(k) + " " + list[k].dump() + " is not legal: " + LevelBoard::Describe(r);
  }
  for (int i = 0; i < board->carCount(); ++i) {
    const Cell a = board->Anchor(i);
    const glm::vec2 p = now.list[static_cast<std::size_t>(i)].pos;
    if (a.x != static_cast<int>(p.x) || a.y != static_cast<int>(p.y))
      return "car " + std::to_string(i) + " stands where its recorded moves do not take it";
  }
  *won = g.value("won", false);
  if (*won && (status != "Over" || !board->IsWon())) return "won without the main car on the exit";
  if (!*won && board->IsWon()) return "the main car is on the exit but the level is not won";
  return {};
}

struct LevelResult {
  int strokes = 0;
  int wins = 0;
  int launches = 0;
  int moves = 0;  // moves the game counted, over all launches
  std::string failure;
};

class StrokeRunner {
 public:
  StrokeRunner(fs::path dir, std::uint32_t seed, int strokes) : dir_(std::move(dir)), seed_(seed), strokes_(strokes) {}

  // The board of each side, read once from the game.
  bool Calibrate(const ModelList& models, std::string* error) {
    for (std::size_t i = 0; i < models.cps.size(); ++i) {
      const int side = models.cps[i].wh;
      if (boards_.count(side)) continue;
      const fs::path work = dir_ / ("side" + std::to_string(side));
      std::vector<std::string> script(std::begin(kSetup), std::end(kSetup));
      script.push_back("dump-game " + (work / "state.jsonl").string());
      json g;
      if (!Launch(models.cps[i], work, script, error)) return false;
      std::ifstream in(work / "state.jsonl");
      std::string line;
      std::getline(in, line);
      g = json::parse(line, nullptr, false);
      if (g.is_discarded() || !g.contains("board") || !g["board"].contains("cell")) {
        *error = "no board in the state after opening a level of side " + std::to_string(side) + ": " + line;
        return false;
      }
      boards_[side] = {g["board"]["cellX"].get<float>(), g["board"]["cellY"].get<float>(),
                       g["board"]["cell"].get<float>()};
    }
    return true;
  }

  LevelResult Play(int index, const CarDataList& level) {
    LevelResult result;
    StrokeMaker maker(seed_ * 2654435761u + static_cast<std::uint32_t>(index), level.wh, boards_.at(level.wh));
    std::vector<std::vector<std::string>> strokes;
    for (int i = 0; i < strokes_; ++i) strokes.push_back(maker.Next());
    const fs::path work = dir_ / ("level" + std::to_string(index));
    int next = 0;
    while (next < strokes_) {
      // Each launch starts from the menu; after a win the rest of the strokes go to a new launch.
      std::vector<std::string> script(std::begin(kSetup), std::end(kSetup));
      const std::string state = (work / "state.jsonl").string();
      script.push_back("dump-game " + state);
      for (int i = next; i < strokes_; ++i) {
        script.insert(script.end(), strokes[static_cast<std::size_t>(i)].begin(),
                      strokes[static_cast<std::size_t>(i)].end());
        script.push_back("dump-game " + state);
      }
      std::error_code ec;
      fs::remove(state, ec);
      ++result.launches;
      std::string error;
      if (!Launch(level, work, script, &error)) {
        result.failure = error;
        return result;
      }
      std::ifstream in(state);
      std::string line;
      std::getline(in, line);
      const json first = json::parse(line, nullptr, false);
      if (first.is_discarded() || first.value("status", "") != "Gaming" || first.value("level", -1) != 1) {
        result.failure = "the level did not open for play from the menu: " + line;
        return result;
      }
      int lastMoves = 0;
      bool won = false;
      while (next < strokes_ && std::getline(in, line)) {
        const json g = json::parse(line, nullptr, false);
        const int stroke = next++;
        ++result.strokes;
        const std::string problem = g.is_discarded() ? "unreadable state" : CheckState(level, g, &lastMoves, &won);
        if (!problem.empty()) {
          std::string lines;
          for (const auto& l : strokes[static_cast<std::size_t>(stroke)]) lines += "\n    " + l;
          result.failure = "stroke " + std::to_string(stroke) + ": " + problem + "\n  the stroke:" + lines;
          return result;
        }
        if (won) break;
      }
      result.moves += lastMoves;
      if (won) {
        ++result.wins;
        continue;
      }
      if (next < strokes_) {
        result.failure = "the game stopped after stroke " + std::to_string(next);
        return result;
      }
    }
    return result;
  }

 private:
  // Opens the level as the second of a two-level catalogue, everything passed, from the menu.
  bool Launch(const CarDataList& level, const fs::path& work, const std::vector<std::string>& script,
              std::string* error) {
    fs::create_directories(work);
    ModelList two;
    two.cps = {level, level};
    const fs::path catalogue = work / "levels.json";
    if (!LevelCodec::WriteFile(catalogue, two, LevelCodec::Layout::Compact, error)) return false;
    const fs::path data = work / "data";
    std::string out;
    if (!fs::exists(data) &&
        Run({"--data-dir", data.string(), "--catalogue", catalogue.string(), "--dev", "open-all-levels"}, &out) != 0) {
      *error = "open-all-levels failed: " + out;
      return false;
    }
    {
      std::ofstream s(work / "script.txt");
      for (const auto& l : script) s << l << "\n";
      s << "quit\n";
    }
    const int code = Run({"--headless", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--lang",
                          "en", "--seed", std::to_string(seed_), "--data-dir", data.string(), "--catalogue",
                          catalogue.string(), "--script", (work / "script.txt").string()},
                         &out);
    if (code != 0) {
      *error = "the game exited with " + std::to_string(code) + ": " + out.substr(0, 2000);
      return false;
    }
    return true;
  }

  fs::path dir_;
  std::uint32_t seed_;
  int strokes_;
  std::map<int, Board> boards_;
};

TEST(StrokeInvariantTest, RandomStrokesOnEveryShippedLevelKeepTheBoardLegal) {
  ASSERT_TRUE(fs::is_regular_file(Game())) << Game() << " is missing: build every target first";
  const int strokes = EnvInt("ZEMLO_STROKES", 6);
  const auto seed = static_cast<std::uint32_t>(EnvInt("ZEMLO_STROKE_SEED", 20261224));
  const int jobs = std::max(1, EnvInt("ZEMLO_STROKE_JOBS", 2));
  const CatalogueRead shipped = LevelCodec::ReadFile(test::SourceResources() / "Models" / "models.txt");
  ASSERT_TRUE(shipped.error.empty()) << shipped.error;
  ASSERT_FALSE(shipped.models.cps.empty());

  const fs::path dir = test::MakeTempDir("strokes");
  StrokeRunner runner(dir, seed, strokes);
  std::string error;
  ASSERT_TRUE(runner.Calibrate(shipped.models, &error)) << error;

  // ZEMLO_STROKE_LEVELS plays only the first levels, for a quick look.
  const int count = std::min(static_cast<int>(shipped.models.cps.size()),
                             EnvInt("ZEMLO_STROKE_LEVELS", static_cast<int>(shipped.models.cps.size())));
  const int every = std::max(1, EnvInt("ZEMLO_STROKE_EVERY", 5));
  std::vector<int> picked;
  for (int i = static_cast<int>(seed % static_cast<std::uint32_t>(every)); i < count; i += every) picked.push_back(i);
  std::vector<LevelResult> results(static_cast<std::size_t>(count));
  std::atomic<std::size_t> nextPick{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < jobs; ++w)
    workers.emplace_back([&] {
      for (std::size_t k = nextPick++; k < picked.size(); k = nextPick++) {
        const int i = picked[k];
        results[static_cast<std::size_t>(i)] = runner.Play(i, shipped.models.cps[static_cast<std::size_t>(i)]);
      }
    });
  for (auto& t : workers) t.join();

  int played = 0, wins = 0, launches = 0, moves = 0, failed = 0;
  for (int i : picked) {
    const LevelResult& r = results[static_cast<std::size_t>(i)];
    played += r.strokes;
    wins += r.wins;
    launches += r.launches;
    moves += r.moves;
    if (!r.failure.empty()) {
      ++failed;
      ADD_FAILURE() << "level " << i + 1 << " (index " << i << ", side "
                    << shipped.models.cps[static_cast<std::size_t>(i)].wh << "), seed " << seed << ": " << r.failure;
    }
  }
  std::cout << "strokes: " << played << " over " << picked.size() << " levels (" << strokes << " a level, seed " << seed
            << "), " << launches << " launches, " << moves << " moves, " << wins << " wins, " << failed
            << " levels failed\n";
  if (failed == 0) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  } else {
    std::cout << "scripts and states kept under " << dir << "\n";
  }
}

}  // namespace
