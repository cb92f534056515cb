#include "engine/core/Random.h"

#include <random>

#include "engine/core/ProcessState.h"

namespace eng {
namespace {
constexpr std::uint64_t kDefaultSeed = 20261223;
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(kDefaultSeed);
  return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().seed(seed); }
std::uint64_t Random::Next() { return Gen()(); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Modulo of a 64-bit draw: the bias is far below anything a game could notice, and unlike
  // std::uniform_int_distribution the sequence is the same on every standard library.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  return lo + static_cast<int>(Next() % span);
}

float Random::value() { return static_cast<float>((Next() >> 11) * (1.0 / 9007199254740991.0)); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace eng
