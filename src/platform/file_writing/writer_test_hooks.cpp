/*
 * Holds the test switches for the whole process; the flag is atomic, but the faults are handed out
 * by reference and must not change during a save.
 */
#include "platform/file_writing/writer_test_hooks.h"

#include <atomic>

namespace {

std::atomic<bool> g_forceNamedTemporary{false};
WriterFaults g_faults;

} // namespace

void forceNamedTemporaryFiles(bool on)
{
    g_forceNamedTemporary = on;
}

void injectWriterFaults(const WriterFaults &faults)
{
    g_faults = faults;
}

namespace file_writing {

bool namedTemporaryFilesForced()
{
    return g_forceNamedTemporary;
}

const WriterFaults &injectedFaults()
{
    return g_faults;
}

} // namespace file_writing
