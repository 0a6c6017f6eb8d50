#pragma once

#include <cstddef>

// What the program does to go on working under an address-space limit (ulimit -v), where
// memory and threads run out long before the machine's memory does.

// Under an address-space limit, the threads share glibc's malloc arenas (M_ARENA_MAX) in
// place of one each: every arena reserves 64 MiB of address space, which with the program's
// and Qt's threads takes more room than all the rest of the program, and leaves none for a
// thread's stack or a window. Without a limit nothing changes. Call before any thread starts.
void fitMallocToAddressLimit();

// Whether bytes more of address space can be had now (reserved, not touched, and given
// back): work done ahead that would take that much is left for later when not.
bool addressSpaceRoom(std::size_t bytes);

// Qt's raster engine (Qt 6.4) hands the parts of a large fill, of an image conversion and of
// a smooth scaling to the global QThreadPool and waits on a QSemaphore until every part has
// run. When the pool cannot create the thread a part was given to (pthread_create failing
// under an address-space limit, ulimit -v), QThreadPool drops that part without a word
// (QThreadPoolPrivate::startThread does not look at what QThread::start did) and the paint
// waits for ever. Qt 6.4 has no switch that keeps these parts on the painting thread.
//
// keepPaintThreads makes the pool's threads once, at the start, with small stacks, and keeps
// them for the whole run: no later paint needs a new thread, so none can wait for one that
// was never made. A thread that could not be made stays in the pool's count, so that the
// pool never tries to make it again either. Returns how many threads the pool has.
int keepPaintThreads();

// The most threads kept, and the stack each has (the drawing parts use a few kilobytes).
inline constexpr int kPaintThreadsAtMost = 4;
inline constexpr unsigned kPaintThreadStackBytes = 1024 * 1024;
