#pragma once

#include <fcntl.h>
#include <unistd.h>

// Starts argv[0] with argv in a child process whose output goes to /dev/null, so that a timed
// program's messages do not slow the timing terminal. The child's pid, or -1 when fork fails.
inline pid_t spawnQuietly(char *const argv[])
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}
