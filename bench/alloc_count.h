// alloc_count.h -- a counting allocator for the benchmark programs: every
// malloc, calloc, realloc and operator new in the process (all threads, the
// driver's included) is counted, then handed to the C library.
#pragma once

#include <cstdint>

struct AllocCounts {
    std::uint64_t mallocs; // malloc, calloc, realloc (operator new included)
    std::uint64_t news;    // operator new alone
};

AllocCounts CurrentAllocCounts();
// Peak resident set size of this process so far, in KiB.
long PeakResidentKiB();
