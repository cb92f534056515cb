#pragma once
// How the game's process sets up its heap, in one place, so the benchmarks (bench/support) measure
// the same allocator the game runs on. Call once, first thing in main(), before any allocation
// worth speaking of.
namespace eng {

void UseGameAllocatorSettings();

}  // namespace eng
