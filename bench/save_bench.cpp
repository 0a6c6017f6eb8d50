// Saving the largest document (10000 lines of 255 bytes, 2.5 MB) on the local disk, fsync
// included: by rename (the usual way) and in place (a file with a second name, whose old
// content is first copied beside it and synced).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/posix_text_files.h"

namespace {

std::vector<std::string> largestDocument()
{
    return std::vector<std::string>(10000, std::string(255, 'x'));
}

// A temporary folder ($TMPDIR, else /tmp), removed again by the benchmark.
std::string benchFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/celdo-save-bench-XXXXXX";
    if (!::mkdtemp(tmpl.data()))
        std::abort();
    return tmpl;
}

void saveLargest(benchmark::State &state, bool inPlace)
{
    const std::string dir = benchFolder();
    const std::string path = dir + "/doc.csv";
    const std::string other = dir + "/other.csv";
    const TextLines lines(largestDocument());
    PosixTextFiles files;
    std::string error;
    if (!files.writeLines(path, lines, error))
        state.SkipWithError(error.c_str());
    if (inPlace && ::link(path.c_str(), other.c_str()) != 0)
        state.SkipWithError("no hard link");
    for (auto _ : state) {
        if (!files.writeLines(path, lines, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 10000 * 257);
    ::unlink(other.c_str());
    ::unlink(path.c_str());
    ::rmdir(dir.c_str());
}

void BM_SaveLargestByRename(benchmark::State &state)
{
    saveLargest(state, false);
}
void BM_SaveLargestInPlace(benchmark::State &state)
{
    saveLargest(state, true);
}

} // namespace

BENCHMARK(BM_SaveLargestByRename)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveLargestInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();
