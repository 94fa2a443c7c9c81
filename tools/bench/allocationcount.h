#pragma once

#include <cstdint>

namespace quenvo {

// The heap as this process's allocator sees it. A program that links allocationcount.cpp
// counts every malloc, calloc, realloc and aligned allocation, so also Qt's containers and
// the C libraries, which never go through operator new, and operator new itself, which
// allocates through malloc.
struct AllocationCounts
{
    std::int64_t allocations = 0; // blocks handed out so far
    std::int64_t liveBytes = 0;   // usable bytes of the blocks not yet freed
    std::int64_t peakLiveBytes = 0;
};

// False under AddressSanitizer, which brings its own allocator: nothing is counted then.
bool allocationCountingActive();
AllocationCounts allocationCounts();
// The peak starts again from the bytes live now.
void restartPeakLiveBytes();

} // namespace quenvo
