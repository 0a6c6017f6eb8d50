// Times whole processes from outside, interleaved: each round runs every command once, in
// turn, so that a drift of the machine's speed falls on all of them alike. Prints each
// command's median, least and greatest wall time and the first command's median as a ratio to
// each other's.
//
//   process_timer RUNS WARMUP NAME -- COMMAND ARGS... [-- NAME -- COMMAND ARGS...]...
//
// A command runs with the environment of the timer; its output goes to /dev/null.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "quiet_spawn.h"

namespace {

struct Command {
    std::string name;
    std::vector<char *> argv;
    std::vector<double> ms;
};

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The wall time of one run in milliseconds; negative when the command failed.
double runOnce(Command &c)
{
    const double start = now();
    const pid_t pid = spawnQuietly(c.argv.data());
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    const double ms = now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 6) {
        std::fprintf(
            stderr,
            "usage: %s RUNS WARMUP NAME -- COMMAND ARGS... [-- NAME -- COMMAND ARGS...]...\n",
            argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    std::vector<Command> commands;
    // NAME -- COMMAND ARGS..., groups separated by "--".
    std::vector<std::vector<char *>> groups(1);
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--")
            groups.emplace_back();
        else
            groups.back().push_back(argv[i]);
    }
    if (groups.size() % 2 != 0 || runs < 1) {
        std::fprintf(stderr, "each command needs a name, then --, then the command\n");
        return 2;
    }
    for (std::size_t g = 0; g < groups.size(); g += 2) {
        if (groups[g].size() != 1 || groups[g + 1].empty()) {
            std::fprintf(stderr, "each command needs a name, then --, then the command\n");
            return 2;
        }
        Command c;
        c.name = groups[g][0];
        c.argv = groups[g + 1];
        c.argv.push_back(nullptr);
        commands.push_back(std::move(c));
    }
    for (int r = -warmup; r < runs; ++r) {
        for (Command &c : commands) {
            const double ms = runOnce(c);
            if (ms < 0) {
                std::fprintf(stderr, "%s failed\n", c.name.c_str());
                return 1;
            }
            if (r >= 0)
                c.ms.push_back(ms);
        }
    }
    std::printf("%-28s %10s %10s %10s\n", "command", "median ms", "min ms", "max ms");
    for (const Command &c : commands)
        std::printf("%-28s %10.1f %10.1f %10.1f\n", c.name.c_str(), median(c.ms),
                    *std::min_element(c.ms.begin(), c.ms.end()),
                    *std::max_element(c.ms.begin(), c.ms.end()));
    for (std::size_t i = 1; i < commands.size(); ++i)
        std::printf("%s / %s: %.2fx\n", commands[0].name.c_str(), commands[i].name.c_str(),
                    median(commands[0].ms) / median(commands[i].ms));
    return 0;
}
