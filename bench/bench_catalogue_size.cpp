// The level select against the catalogue's length: the same measures at 201, 1,000 and 20,000
// levels, side by side in one run, so that growth with the catalogue shows at once.
//   CatalogueRead  the catalogue file's text read into records, alone (with each level's check)
//   CatalogueReadSimdjson  the reference: simdjson's On-Demand parser filling the same records the
//            same way and checking them alike (built where the library is installed)
//   StartUp  the game's whole start-up to its first frame drawn (the menu built and drawn; the
//            catalogue read beside it, as the game reads it)
//   Open     the level select shown over the menu, and the frame it is first drawn in
//   Frame    one frame of the level select scrolling a step, drawn or not (draw:0, the frame's own
//            work without the software rasteriser's)
// A catalogue of N levels repeats the shipped records into a temporary file played with the
// --catalogue override; 60 levels are stored as passed, so the list opens scrolled to level 61.
// Counter rss_mb: the process's resident memory after the case's set-up (it holds what earlier
// cases left to the allocator, so compare it across a run only as an upper bound).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/GameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRenderer.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/screens/Zemlo_CPWindow.h"
#include "game/puzzle/model/LevelCheck.h"
#include "tests/support/EngineFixture.h"

#ifdef ZEMLO_BENCH_SIMDJSON
#include <simdjson.h>
#endif

namespace {

constexpr int kScreenW = 720;
constexpr int kScreenH = 1280;
constexpr int kPassed = 60;
constexpr float kStep = 20.0f;

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A catalogue file of `levels` levels made of the shipped records, written once per size.
const std::filesystem::path& Catalogue(int levels) {
  static std::map<int, std::filesystem::path> files;
  auto& file = files[levels];
  if (!file.empty()) return file;
  std::ifstream in(bench::ResourcesRoot() / "Models" / "models.txt");
  const nlohmann::json shipped = nlohmann::json::parse(in, nullptr, false);
  // Written as text, record by record, so that the benchmark holds no tree of the big file.
  std::vector<std::string> records;
  if (!shipped.is_discarded() && shipped.contains("cps"))
    for (const auto& level : shipped["cps"]) records.push_back(level.dump());
  file = test::MakeTempDir("bench-catalogue") / ("levels" + std::to_string(levels) + ".txt");
  std::ofstream out(file);
  out << "{\"cps\":[";
  for (int i = 0; i < levels && !records.empty(); ++i)
    out << (i ? "," : "") << records[static_cast<std::size_t>(i) % records.size()];
  out << "]}";
  return file;
}

// The game started headless on a catalogue of a given size.
class Game {
 public:
  explicit Game(int levels) {
    const bool started = game_.Start("bench-catalogue-size", kScreenW, kScreenH, [levels](eng::Engine& engine) {
      ModelManager::SetCatalogueOverride(Catalogue(levels));
      ModelManager::SetReadInBackground(true);  // as the game starts
      std::string record;
      for (int i = 0; i < kPassed; ++i) record += "1|";
      engine.store().SetString("Zemlo_record_custom", record);
    });
    if (!started) {
      error = game_.error;
      return;
    }
    levels_ = levels;
  }
  // Whether the whole catalogue loaded (waiting for its read).
  bool Whole() {
    if (static_cast<int>(ModelManager::inst().Levels().size()) == levels_) return true;
    error = "the catalogue did not load whole";
    return false;
  }

  void Frame() { game_.Frame(); }
  void Draw() { game_.Draw(); }

  std::string error;

 private:
  bench::HeadlessGame game_;
  int levels_ = 0;
};

// The catalogue file read into records alone (the part of the start-up that grows with the file).
void BM_CatalogueRead(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  std::ifstream in(Catalogue(levels));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    CatalogueRead read = LevelCodec::Read(text);
    benchmark::DoNotOptimize(read.models.cps.data());
  }
  state.counters["mb"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}

#ifdef ZEMLO_BENCH_SIMDJSON
// The records from simdjson's On-Demand front end, cars and steps gathered and copied at their
// length as LevelCodec does, and each level checked.
std::vector<CarDataList> ReadWithSimdjson(simdjson::ondemand::parser& parser, const simdjson::padded_string& text,
                                          std::vector<std::string>& problems) {
  std::vector<CarDataList> levels;
  std::vector<CarData> cars;
  std::vector<SolveData> steps;
  auto whole = [](simdjson::ondemand::value v) { return static_cast<int>(v.get_double()); };
  simdjson::ondemand::document doc = parser.iterate(text);
  for (simdjson::ondemand::object level : doc["cps"].get_array()) {
    CarDataList& record = levels.emplace_back();
    for (auto member : level) {
      const std::string_view key = member.unescaped_key();
      if (key == "list") {
        cars.clear();
        for (simdjson::ondemand::object car : member.value().get_array()) {
          CarData& c = cars.emplace_back();
          for (auto field : car) {
            const std::string_view k = field.unescaped_key();
            if (k == "size") c.size = whole(field.value());
            else if (k == "id") c.id = whole(field.value());
            else if (k == "dir") c.dir = whole(field.value());
            else if (k == "pos")
              for (auto xy : field.value().get_object()) {
                const std::string_view axis = xy.unescaped_key();
                (axis == "x" ? c.pos.x : c.pos.y) = static_cast<float>(xy.value().get_double());
              }
          }
        }
        record.list.assign(cars.begin(), cars.end());
      } else if (key == "steps") {
        steps.clear();
        for (simdjson::ondemand::object step : member.value().get_array()) {
          SolveData& s = steps.emplace_back();
          for (auto field : step) {
            const std::string_view k = field.unescaped_key();
            (k == "index" ? s.index : k == "targetX" ? s.targetX : s.targetY) = whole(field.value());
          }
        }
        record.steps.assign(steps.begin(), steps.end());
      } else if (key == "wh") {
        record.wh = whole(member.value());
      }
    }
  }
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (std::string problem = LevelCheck::LoadProblem(levels[i]); !problem.empty()) problems.push_back(problem);
  return levels;
}

void BM_CatalogueReadSimdjson(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  std::ifstream in(Catalogue(levels));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const simdjson::padded_string padded(text);
  simdjson::ondemand::parser parser;
  std::vector<std::string> problems;
  if (ReadWithSimdjson(parser, padded, problems) != LevelCodec::Read(text).models.cps) {
    state.SkipWithError("the reference read other records");
    return;
  }
  for (auto _ : state) {
    problems.clear();
    std::vector<CarDataList> read = ReadWithSimdjson(parser, padded, problems);
    benchmark::DoNotOptimize(read.data());
  }
  state.counters["mb"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CatalogueReadSimdjson)->ArgName("levels")->Arg(201)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
#endif

void BM_StartUp(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  Catalogue(levels);  // written before the clock runs
  for (auto _ : state) {
    auto game = std::make_unique<Game>(levels);
    if (!game->error.empty()) {
      state.SkipWithError(game->error.c_str());
      return;
    }
    game->Frame();
    game->Draw();  // to the first frame drawn
    state.PauseTiming();
    if (!game->Whole()) {
      state.SkipWithError(game->error.c_str());
      return;
    }
    game.reset();  // the tear-down is not start-up
    state.ResumeTiming();
  }
}

void BM_Open(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  Game game(levels);
  if (!game.Whole() || !game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  game.Frame();
  Zemlo_CPWindow* cp = Zemlo_CPWindow::inst();
  for (auto _ : state) {
    cp->Show();
    game.Frame();
    game.Draw();
    state.PauseTiming();
    cp->Hide();
    game.Frame();
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(cp->sv->items.size());
  state.counters["rss_mb"] = ResidentMb();
}

void BM_Frame(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  const bool draw = state.range(1) != 0;
  Game game(levels);
  if (!game.Whole() || !game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  game.Frame();
  Zemlo_CPWindow* cp = Zemlo_CPWindow::inst();
  cp->Show();
  game.Frame();
  eng::ScrollRect* scroll = cp->sv->sv.get();
  eng::RectTransform* content = scroll->content.get();
  const glm::vec2 start = content->anchoredPosition();
  // Sweep a fixed stretch around the opening place, the same at every size.
  const float stretch = 4000.0f;
  float offset = 0, dir = 1;
  for (auto _ : state) {
    offset += dir * kStep;
    if (offset >= stretch || offset <= 0) dir = -dir;
    content->SetAnchoredPosition({start.x, start.y + offset});
    game.Frame();
    if (draw) game.Draw();
  }
  state.counters["cells"] = static_cast<double>(cp->sv->items.size());
  state.counters["graphics_drawn"] = static_cast<double>(eng::UIRenderer::lastStats().graphicsDrawn);
  state.counters["rss_mb"] = ResidentMb();
}

BENCHMARK(BM_CatalogueRead)->ArgName("levels")->Arg(201)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->ArgName("levels")->Arg(201)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->ArgName("levels")->Arg(201)->Arg(1000)->Arg(20000)->MinTime(1.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)
    ->ArgNames({"levels", "draw"})
    ->ArgsProduct({{201, 1000, 20000}, {1, 0}})
    ->MinTime(1.0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
