#pragma once
// Makes new levels whose fewest moves lie in a wanted band. A level is found by climbing: start
// from a random board, add and remove cars while the hardest board of its cluster (LevelCluster)
// gets no easier, and take a board of the cluster whose distance to a win is in the band. Looks
// and facings are then dealt so that touching cars differ, and the optimal solution is stored.
// Everything follows from the seed: the same seed and the same requests give the same levels.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelRandom.h"

struct GenerateBand {
  int side = 6;
  int minMoves = 1;
  int maxMoves = 10;
};

class LevelGenerator {
 public:
  explicit LevelGenerator(std::uint64_t seed) : rng_(seed) {}

  // One new level in the band, with its optimal solution as steps; none when the search budget
  // runs out. Levels whose cars stand in the same lines as a level made before are skipped, so
  // a generator never hands out two boards of one cluster.
  std::optional<CarDataList> Next(const GenerateBand& band);
  // `count` levels of the band, sorted by their fewest moves (then by order found); `error` is set
  // and fewer are returned when the band cannot be filled.
  std::vector<CarDataList> Many(const GenerateBand& band, int count, std::string* error);

  // Gives the level new looks and facings (the main car keeps its own), keeping every car where
  // it stands, and re-solves it. Used for hand-made levels too.
  void Dress(CarDataList& level);

  // Marks a level as made, so that no later level shares its cluster.
  void Remember(const CarDataList& level);
  static bool ValidBand(const GenerateBand& band, std::string* error);

 private:
  LevelRandom rng_;
  std::set<std::string> seen_;
};
