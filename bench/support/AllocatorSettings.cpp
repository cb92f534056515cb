// Linked into every benchmark: the game's allocator settings, made before main() runs, so a
// benchmark measures the heap a player's game runs on (see engine/core/AllocatorSettings.h).
#include "engine/core/AllocatorSettings.h"

namespace {
const bool kGameAllocator = [] {
  eng::UseGameAllocatorSettings();
  return true;
}();
}  // namespace
