// Writes the largest document the program takes, the same lines the benchmarks hold: 10000
// lines of 255 bytes, 32 items each, ended by CR LF.
#include <cstdio>

#include "bench_support.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.csv\n", argv[0]);
        return 2;
    }
    std::FILE *f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    for (int i = 0; i < 10000; ++i) {
        const std::string line = bench::largestLine(i) + "\r\n";
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size()) {
            std::perror(argv[1]);
            return 1;
        }
    }
    if (std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
