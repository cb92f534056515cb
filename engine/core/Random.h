#pragma once
// The one random source of the game: seeded once (--seed), so a run repeats exactly.
#include <cstdint>

namespace eng {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  static float Range(float min, float max);
  static float value();  // [0, 1]
  static std::uint64_t Next();
};

}  // namespace eng
