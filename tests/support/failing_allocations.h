#pragma once

#include <cstddef>

// Allocations that fail on purpose, for the tests of what a command does when its memory
// cannot be had: a binary that links failing_allocations.cpp replaces the global operator
// new, which then throws std::bad_alloc as set here. Off by default.
namespace failing_allocations {

// The allocation after count more that succeed fails, and every one after it (a countdown:
// 0 fails the next).
void failAfter(long count);
// Every allocation of at least bytes fails.
void failFrom(std::size_t bytes);
// Allocations succeed again.
void stop();
// Whether an allocation failed since the last failAfter or failFrom.
bool failed();

// Fails as set for the scope's life.
struct Scope {
    explicit Scope(long count) { failAfter(count); }
    Scope(std::size_t bytes, bool) { failFrom(bytes); }
    ~Scope() { stop(); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

} // namespace failing_allocations
