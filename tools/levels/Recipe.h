#pragma once
// The recipe of the shipped catalogue: a seed, then the levels in playing order, either one
// hand-made board or a band of generated ones. Text, one entry a line, '#' starts a comment:
//
//   seed 20251223
//   board ..../AA../B.../B...        a hand-made level (its side follows from the text)
//   band 4 1 4 12                    12 levels of side 4 with 1 to 4 moves
//   hardest ..B.../..B.../AAB...     the board of these cars farthest from every won board of
//                                    theirs (found by `generate --cluster`; the rebuild searches
//                                    the cars again and proves it)
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/puzzle/model/LevelGenerator.h"
#include "game/puzzle/model/ModelList.h"

struct RecipeEntry {
  std::string board;     // a board text; empty for a band
  bool hardest = false;  // take the farthest board of the board's cars, not the board itself
  GenerateBand band;
  int count = 0;
  int line = 0;
};

struct Recipe {
  std::uint64_t seed = 1;
  std::vector<RecipeEntry> entries;

  static bool Parse(const std::string& text, Recipe& out, std::string* error);
  // The catalogue the recipe makes; false with `error` when a board is bad or a band cannot be
  // filled. `progress` hears of each entry as it is done.
  // `jobs` threads share the work (0: one per core); the catalogue is the same for any number.
  bool Build(ModelList& out, std::string* error, const std::function<void(const std::string&)>& progress = {},
             int jobs = 1) const;
};
