#pragma once
// Makes new levels whose fewest moves lie in a wanted band. A level is found by climbing: start
// from a random board, add and remove cars while the hardest board of its cluster (LevelCluster)
// gets no easier, and take a board of the cluster whose distance to a win is in the band. Looks
// and facings are then dealt so that touching cars differ, and the optimal solution is stored.
// Everything follows from the seed: the same seed and the same requests give the same levels.
//
// The cluster search (Hardest, ManyHardest) climbs over sets of cars instead of boards: a set is
// scored by searching backwards from every won board it has at once, and its level is the board
// farthest from all of them, the hardest the set holds. Slower per step, but it reaches the
// longest puzzles that a climb from one board misses.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelJobs.h"
#include "game/puzzle/model/LevelRandom.h"

struct GenerateBand {
  int side = 6;
  int minMoves = 1;
  int maxMoves = 10;
};

class LevelGenerator {
 public:
  explicit LevelGenerator(std::uint64_t seed) : rng_(seed) {}

  // Lets Next search on up to `jobs` threads (0: one per core, 1: none besides the caller). The
  // levels it makes are the same for any number.
  void SetJobs(int jobs);
  // Lets Next search on the threads of `pool`, shared with other work (none: on the caller alone).
  void SetPool(std::shared_ptr<LevelJobs::Pool> pool);

  // One new level in the band, with its optimal solution as steps; none when the search budget
  // runs out. Levels whose cars stand in the same lines as a level made before are skipped, so
  // a generator never hands out two boards of one cluster.
  std::optional<CarDataList> Next(const GenerateBand& band);
  // `count` levels of the band, sorted by their fewest moves (then by order found); `error` is set
  // and fewer are returned when the band cannot be filled.
  std::vector<CarDataList> Many(const GenerateBand& band, int count, std::string* error);

  // The hardest board of one climb of the cluster search, when its fewest moves are in the band
  // (a set whose hardest board lies beyond the band gives its farthest board within it).
  // Levels that share their lines with a remembered one are skipped.
  std::optional<CarDataList> Hardest(const GenerateBand& band);
  // The same climb, giving every set of cars it met whose hardest board is in the band (each as
  // that board; sets one car apart from each other), the hardest first.
  std::vector<CarDataList> Climb(const GenerateBand& band);
  // `count` levels of the cluster search (all that each climb met), sorted by fewest moves. Climb k runs on a generator
  // of its own seeded from (seed, k), up to `jobs` climbs at once (0: one per core); climbs are taken in the order of
  // k, so the levels are the same for any number of jobs. `error` is set and fewer are returned when `maxClimbs` climbs
  // do not fill the count. `found` hears of each level as it is taken.
  static std::vector<CarDataList> ManyHardest(std::uint64_t seed, const GenerateBand& band, int count, int jobs,
                                              int maxClimbs, std::string* error,
                                              const std::function<void(const CarDataList&)>& found = {});

  // The sets of cars one car away from `level`'s (each car but the main one left out in turn, or
  // one car added on each line, in each order among that line's cars, wherever some board of the
  // set has room for it) whose hardest board lies in the band, each as that
  // board, dressed by a generator seeded with `seed`. The neighbourhood of a hard set holds more.
  // With `moves`, also the sets with one car moved to another line.
  static std::vector<CarDataList> Around(const CarDataList& level, const GenerateBand& band, std::uint64_t seed,
                                         bool moves = false);

  // Gives the level new looks and facings (the main car keeps its own), keeping every car where
  // it stands, and re-solves it. Used for hand-made levels too.
  void Dress(CarDataList& level);

  // Marks a level as made, so that no later level shares its cluster.
  void Remember(const CarDataList& level);
  // Whether a level made or remembered before has its cars in the same lines.
  bool Seen(const CarDataList& level) const;
  static bool ValidBand(const GenerateBand& band, std::string* error);

 private:
  LevelRandom rng_;
  std::set<std::string> seen_;
  std::shared_ptr<LevelJobs::Pool> pool_;
};
