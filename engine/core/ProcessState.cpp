#include "engine/core/ProcessState.h"

#include <mutex>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace eng {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void RegisterProcessReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetProcessState() {
  // Latest registered first: a singleton registered later may depend on an earlier one.
  // A copy: a reset may register another singleton's reset while this runs.
  const auto r = Resets();
  for (auto it = r.rbegin(); it != r.rend(); ++it) (*it)();
  Log::Reset();
  LayerMask::Reset();
  Random::Seed(20261223);
}

}  // namespace eng
