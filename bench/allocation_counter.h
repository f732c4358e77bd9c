// Counts heap allocations made through operator new anywhere in the bench binary,
// so a benchmark can report how many its steady-state loop makes.
#pragma once

#include <cstdint>

namespace bench {

// Allocations since the process started (all threads).
std::uint64_t allocationCount();

} // namespace bench
