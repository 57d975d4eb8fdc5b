// alloc_count.cpp -- see alloc_count.h. Defining malloc and friends in the
// executable takes them over for the whole process; glibc's own entry points
// (__libc_*) do the work.

#include "bench/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <sys/resource.h>

extern "C" {
// Each entry point that hands out memory bumps a counter and then forwards to the C library; the
// release functions only forward. operator new gets its block through the malloc defined here, so
// one new raises both counters. The counters never go down or reset, so a caller reads them before
// and after a stretch of work and subtracts.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

// Constant initialization sets both counters before dynamic initializers run, so allocations made
// by those are counted too.
static std::atomic<std::uint64_t> mallocs{0};
static std::atomic<std::uint64_t> news{0};

extern "C" void* malloc(size_t size) {
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) {
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}

extern "C" void free(void* block) {
    __libc_free(block);
}

void* operator new(size_t size) {
    news.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the test below would take for exhausted memory, so a zero
    // size asks for one byte.
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        throw std::bad_alloc();
    }
    return block;
}

void* operator new[](size_t size) {
    // Forwarding keeps an array new at one count in each counter.
    return operator new(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, size_t) noexcept {
    std::free(block);
}

AllocCounts CurrentAllocCounts() {
    return {mallocs.load(std::memory_order_relaxed), news.load(std::memory_order_relaxed)};
}

long PeakResidentKiB() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
