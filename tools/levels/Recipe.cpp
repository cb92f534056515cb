/*
 * Turns a recipe text into a list of levels in two stages. Parse reads one entry from each line
 * and keeps the line number, so that errors from either stage can point at it. Build then makes
 * the levels in recipe order. Searches for hardest boards run ahead on a shared pool, but their
 * results are taken in the entry's own turn, because each level is remembered by the one generator
 * and what it has seen depends on that order.
 */
#include "Recipe.h"

#include <memory>
#include <optional>
#include <sstream>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelJobs.h"
#include "game/puzzle/model/SlideGraph.h"

namespace {

// The farthest board of a board's cars from every won board of theirs, dressed by a generator of
// its own (seeded from the recipe's seed and the entry's place), so that entries can be made in any order.
std::optional<CarDataList> HardestOf(const std::string& text, std::uint64_t seed, std::string* why) {
  std::optional<CarDataList> level = BoardText::Parse(text, why);
  if (!level) return std::nullopt;
  std::optional<LevelBoard> board = LevelBoard::Make(*level, why);
  if (!board) return std::nullopt;
  std::optional<SlideGraph> graph = SlideGraph::Make(*board, why);
  if (!graph) return std::nullopt;
  const LevelCluster cluster = LevelCluster::FromWon(*graph, 8'000'000);
  // A cut search has not measured all the boards, so its farthest one cannot be relied on. A
  // negative distance means that no won board was found to measure from.
  if (cluster.truncated || cluster.maxDist < 0) {
    *why = cluster.truncated ? "the cars make too many boards to search" : "the cars can never win";
    return std::nullopt;
  }
  CarDataList hardest = graph->LevelAt(cluster.states[cluster.hardest]);
  LevelGenerator dresser(seed);
  dresser.Dress(hardest);
  // Dress stores a solution of its own in steps, which gives a second count to hold against the
  // cluster's distance.
  if (static_cast<int>(hardest.steps.size()) != cluster.maxDist) {
    *why = "the solver disagrees with the cluster search";  // never ship a doubt
    return std::nullopt;
  }
  return hardest;
}

}  // namespace

bool Recipe::Parse(const std::string& text, Recipe& out, std::string* error) {
  // Cleared at the start and filled as lines are read, so after a failure out may hold the entries
  // before the bad line.
  out = Recipe{};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& message) {
    if (error) *error = "recipe line " + std::to_string(number) + ": " + message;
    return false;
  };
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so the number matches the line in the
    // file.
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "seed") {
      if (!(words >> out.seed)) return fail("seed needs a number");
    } else if (word == "board" || word == "hardest") {
      RecipeEntry entry;
      entry.line = number;
      entry.count = 1;
      entry.hardest = word == "hardest";
      if (!(words >> entry.board)) return fail(word + " needs a board text");
      out.entries.push_back(entry);
    } else if (word == "band") {
      RecipeEntry entry;
      entry.line = number;
      if (!(words >> entry.band.side >> entry.band.minMoves >> entry.band.maxMoves >> entry.count) || entry.count < 1) {
        return fail("band needs SIDE MIN-MOVES MAX-MOVES COUNT");
      }
      std::string why;
      if (!LevelGenerator::ValidBand(entry.band, &why)) return fail(why);
      out.entries.push_back(entry);
    } else {
      return fail("unknown entry '" + word + "'");
    }
    // One word too many is an error for all kinds of entry: "seed 4 5" fails with unexpected '5'.
    std::string rest;
    if (words >> rest) return fail("unexpected '" + rest + "'");
  }
  if (error) error->clear();
  return true;
}

bool Recipe::Build(ModelList& out, std::string* error, const std::function<void(const std::string&)>& progress,
                   int jobs) const {
  out = ModelList{};
  // The hardest-board entries stand alone: they are searched in the background on the pool's
  // threads while the bands are made (a thread takes one only when no step of a band's climb is
  // waiting), and taken in their place in the recipe.
  auto pool = std::make_shared<LevelJobs::Pool>(jobs);
  // Sized once and not resized later, because the tasks hold references into them. Each search
  // writes just its own slot.
  std::vector<std::optional<CarDataList>> hardest(entries.size());
  std::vector<std::string> hardestWhy(entries.size());
  std::vector<std::unique_ptr<LevelJobs::Pool::Task>> searches(entries.size());
  // Whatever way the build ends, no search may still run or wait to run once its task is gone.
  struct Settle {
    LevelJobs::Pool& pool;
    std::vector<std::unique_ptr<LevelJobs::Pool::Task>>& tasks;
    // settle is declared after the vectors and so is destroyed before them. A search that has not
    // started is withdrawn, and one under way is waited for; without this, an early return would
    // leave it writing to slots that no longer exist.
    ~Settle() {
      for (auto& task : tasks) {
        if (task && !pool.Withdraw(*task)) pool.Wait(*task);
      }
    }
  } settle{*pool, searches};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].hardest) continue;
    searches[i] = std::make_unique<LevelJobs::Pool::Task>([this, i, &hardest, &hardestWhy] {
      // The added 1 keeps the first entry from multiplying by zero, which would leave its seed
      // unmixed.
      LevelRandom mix(seed ^ (0xd1b54a32d192ed03ull *
                              (static_cast<std::uint64_t>(i) + 1)));  // by entry, not by line: comments may come and go
      hardest[i] = HardestOf(entries[i].board, mix.Next(), &hardestWhy[i]);
    });
    pool->Submit(*searches[i], true);
  }

  LevelGenerator generator(seed);
  generator.SetPool(pool);
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const RecipeEntry& entry = entries[e];
    const std::size_t first = out.cps.size();
    if (entry.hardest) {
      // The slots of this entry may be read only after its task has ended.
      pool->Wait(*searches[e]);
      if (!hardest[e]) {
        if (error) *error = "recipe line " + std::to_string(entry.line) + ": " + hardestWhy[e];
        return false;
      }
      if (generator.Seen(*hardest[e])) {
        if (error) *error = "recipe line " + std::to_string(entry.line) + ": an earlier level has the same cars";
        return false;
      }
      generator.Remember(*hardest[e]);
      out.cps.push_back(std::move(*hardest[e]));
    } else if (!entry.board.empty()) {
      std::string why;
      std::optional<CarDataList> level = BoardText::Parse(entry.board, &why);
      if (!level) {
        if (error) *error = "recipe line " + std::to_string(entry.line) + ": " + why;
        return false;
      }
      generator.Dress(*level);
      // No steps after dressing means that no solution was found.
      if (level->steps.empty()) {
        if (error) *error = "recipe line " + std::to_string(entry.line) + ": the board cannot be solved";
        return false;
      }
      generator.Remember(*level);
      out.cps.push_back(std::move(*level));
    } else {
      std::string why;
      std::vector<CarDataList> levels = generator.Many(entry.band, entry.count, &why);
      // Failure is told by the reason being filled in, not by an empty list.
      if (!why.empty()) {
        if (error) *error = "recipe line " + std::to_string(entry.line) + ": " + why;
        return false;
      }
      for (CarDataList& level : levels) out.cps.push_back(std::move(level));
    }
    if (progress) {
      // Level numbers count from 1, hence first + 1. The moves shown are those of the entry's
      // first and last levels, not its least and greatest, and reading them needs the entry to
      // have added at least one level.
      progress("line " + std::to_string(entry.line) + ": levels " + std::to_string(first + 1) + " to " +
               std::to_string(out.cps.size()) + ", moves " + std::to_string(out.cps[first].steps.size()) + " to " +
               std::to_string(out.cps.back().steps.size()));
    }
  }
  if (error) error->clear();
  return true;
}
