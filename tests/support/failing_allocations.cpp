/*
 * Replaces the global operator new and delete, so that an allocation first asks shouldFail whether
 * to throw std::bad_alloc. The settings are atomics shared by all threads; setting a size limit
 * clears the countdown and the reverse.
 */
#include "support/failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_on{false};
std::atomic<long> g_countdown{-1};       // -1: no countdown
std::atomic<std::size_t> g_fromBytes{0}; // 0: no size
std::atomic<bool> g_failed{false};

bool shouldFail(std::size_t n)
{
    if (!g_on.load(std::memory_order_relaxed))
        return false;
    const std::size_t from = g_fromBytes.load();
    if (from != 0 && n >= from)
        return true;
    // After failAfter(2) two calls read 2 and 1 and pass; the third reads 0 and fails. Storing 0
    // keeps later calls failing, as -1 would end the countdown.
    if (g_countdown.load() >= 0 && g_countdown.fetch_sub(1) <= 0) {
        g_countdown.store(0);
        return true;
    }
    return false;
}

} // namespace

namespace failing_allocations {

void failAfter(long count)
{
    g_fromBytes = 0;
    g_countdown = count;
    g_failed = false;
    g_on = true;
}

void failFrom(std::size_t bytes)
{
    g_countdown = -1;
    g_fromBytes = bytes;
    g_failed = false;
    g_on = true;
}

void stop()
{
    // g_failed is kept, so failed() still answers after a Scope has ended.
    g_on = false;
    g_countdown = -1;
    g_fromBytes = 0;
}

bool failed()
{
    return g_failed;
}

} // namespace failing_allocations

void *operator new(std::size_t n)
{
    if (shouldFail(n)) {
        g_failed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would be taken for exhausted memory.
    if (void *p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void *operator new[](std::size_t n)
{
    return operator new(n);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
