#pragma once
// How the game's process sets up its heap, in one place, so the benchmarks (bench/support) measure
// the same allocator the game runs on. Call once, first thing in main(), before any allocation
// worth speaking of.
namespace eng {

void UseGameAllocatorSettings();
// Gives the pages of freed small blocks back to the system (a screen's load and its images leave
// holes in the heap that stay resident otherwise). Takes well under a millisecond; call it now and
// then, not every frame.
void ReturnFreedMemory();

}  // namespace eng
