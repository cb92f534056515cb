#include "engine/core/AllocatorSettings.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void UseGameAllocatorSettings() {
#if defined(__GLIBC__)
  // Image-sized blocks (decoded pixels, uploaded textures) get pages of their own that go back to
  // the system when freed. Left to itself the allocator raises this limit after the first such
  // block is freed, and later ones stay in its heap for good. Frames allocate no such block (the
  // renderer keeps scaled images at their drawn size), so this costs a frame nothing.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // Joins the small freed blocks and hands whole free pages back, in every thread's heap.
  malloc_trim(0);
#endif
}

}  // namespace eng
