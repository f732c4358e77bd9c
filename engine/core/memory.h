// Memory the process gives back: big pictures and decode buffers come and go with every
// loading screen, and an allocator that keeps freed blocks for reuse makes the game's
// resident size follow the worst it has ever held instead of what it holds now. Glibc
// only; elsewhere (the browser build) both calls do nothing.
#pragma once

namespace eng {

// Once at start-up, before any big allocation: blocks from kOwnMappingBytes up get a
// mapping of their own (returned whole when freed), whichever thread frees them.
void configureAllocator();
// Hands free memory of every allocator arena back to the system; after a load.
void releaseFreeMemory();

} // namespace eng
