#include "engine/core/memory.h"

#include <cstddef> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

namespace {

// A 64 x 64 picture and up. Glibc's own threshold grows after the first big block is
// freed (up to 32 MiB), after which a freed atlas page stays in the heap.
constexpr int kOwnMappingBytes = 64 * 1024;

} // namespace

void configureAllocator() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace eng
