// What a field does for every keystroke and paste: encode the edit of its longest text
// (a whole 255-byte line of double-byte characters) and check that it reads back as itself.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/codec.h"

namespace {

void BM_FieldEditCheck(benchmark::State &state)
{
    std::string line;
    while (line.size() + 2 <= 254)
        line += "\x8a\xbf";
    line += "\x81"; // a raw lead byte at the end, the case that needs the read-back check
    const QString shown = cp932::decode(line);
    const QString edited = shown.left(60) + QString::fromUtf8("〜") + shown.mid(60);
    std::string out;
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::encodeEdit(line, shown, edited, out));
}
BENCHMARK(BM_FieldEditCheck)->Unit(benchmark::kMicrosecond);

} // namespace
