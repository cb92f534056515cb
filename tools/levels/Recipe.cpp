#include "Recipe.h"

#include <sstream>

#include "game/puzzle/model/BoardText.h"

bool Recipe::Parse(const std::string& text, Recipe& out, std::string* error) {
  out = Recipe{};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& message) {
    if (error) *error = "recipe line " + std::to_string(number) + ": " + message;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "seed") {
      if (!(words >> out.seed)) return fail("seed needs a number");
    } else if (word == "board") {
      RecipeEntry entry;
      entry.line = number;
      entry.count = 1;
      if (!(words >> entry.board)) return fail("board needs a board text");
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
    std::string rest;
    if (words >> rest) return fail("unexpected '" + rest + "'");
  }
  if (error) error->clear();
  return true;
}

bool Recipe::Build(ModelList& out, std::string* error, const std::function<void(const std::string&)>& progress) const {
  out = ModelList{};
  LevelGenerator generator(seed);
  for (const RecipeEntry& entry : entries) {
    const std::size_t first = out.cps.size();
    if (!entry.board.empty()) {
      std::string why;
      std::optional<CarDataList> level = BoardText::Parse(entry.board, &why);
      if (!level) {
        if (error) *error = "recipe line " + std::to_string(entry.line) + ": " + why;
        return false;
      }
      generator.Dress(*level);
      if (level->steps.empty()) {
        if (error) *error = "recipe line " + std::to_string(entry.line) + ": the board cannot be solved";
        return false;
      }
      generator.Remember(*level);
      out.cps.push_back(std::move(*level));
    } else {
      std::string why;
      std::vector<CarDataList> levels = generator.Many(entry.band, entry.count, &why);
      if (!why.empty()) {
        if (error) *error = "recipe line " + std::to_string(entry.line) + ": " + why;
        return false;
      }
      for (CarDataList& level : levels) out.cps.push_back(std::move(level));
    }
    if (progress) {
      progress("line " + std::to_string(entry.line) + ": levels " + std::to_string(first + 1) + " to " +
                   std::to_string(out.cps.size()) + ", moves " + std::to_string(out.cps[first].steps.size()) + " to " +
                   std::to_string(out.cps.back().steps.size()));
    }
  }
  if (error) error->clear();
  return true;
}
