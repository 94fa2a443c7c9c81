#include "allocationcount.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QUENVO_FOREIGN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENVO_FOREIGN_ALLOCATOR 1
#endif
#endif

namespace {

std::atomic<std::int64_t> allocationTotal = 0;
std::atomic<std::int64_t> liveTotal = 0;
std::atomic<std::int64_t> peakTotal = 0;

} // namespace

namespace quenvo {

bool allocationCountingActive()
{
#ifdef QUENVO_FOREIGN_ALLOCATOR
    return false;
#else
    return true;
#endif
}

AllocationCounts allocationCounts()
{
    return {allocationTotal.load(), liveTotal.load(), peakTotal.load()};
}

void restartPeakLiveBytes()
{
    peakTotal = liveTotal.load();
}

} // namespace quenvo

#ifndef QUENVO_FOREIGN_ALLOCATOR

// glibc's allocator under its exported internal names; a program may wrap it by defining
// the public ones, and glibc's own calls go through them too. Every block stays a glibc
// block, so malloc_usable_size tells its size when it is freed.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *block);
std::size_t malloc_usable_size(void *block);
}

namespace {

void addLive(void *block)
{
    const auto size = std::int64_t(malloc_usable_size(block));
    const std::int64_t live = liveTotal.fetch_add(size, std::memory_order_relaxed) + size;
    std::int64_t peak = peakTotal.load(std::memory_order_relaxed);
    while (live > peak && !peakTotal.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void *counted(void *block)
{
    if (block) {
        allocationTotal.fetch_add(1, std::memory_order_relaxed);
        addLive(block);
    }
    return block;
}

void uncount(void *block)
{
    if (block)
        liveTotal.fetch_sub(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}

} // namespace

extern "C" {

void *malloc(std::size_t size)
{
    return counted(__libc_malloc(size));
}

void *calloc(std::size_t count, std::size_t size)
{
    return counted(__libc_calloc(count, size));
}

// Every successful realloc counts as an allocation, whether the block grew in place or moved.
void *realloc(void *block, std::size_t size)
{
    uncount(block);
    void *result = __libc_realloc(block, size);
    if (result)
        return counted(result);
    if (block && size != 0)
        addLive(block); // refused: the old block stays as it was
    return nullptr;
}

void free(void *block)
{
    uncount(block);
    __libc_free(block);
}

void *memalign(std::size_t alignment, std::size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void *aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size)
{
    void *block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *result = block;
    return 0;
}
}

#endif
