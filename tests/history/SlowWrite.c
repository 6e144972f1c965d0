// A slow disk for the history checker (history_check.py, fault "slow-write"): loaded
// with LD_PRELOAD into a run, it lets every write to a .dat file take a few
// milliseconds more, so that a SIGKILL the checker sends lands between the writes of
// config.dat and config2.dat as often as anywhere else. Each file is written in one
// call, so the pause after the first call is the one moment a save can be cut in two.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

ssize_t write(int fd, const void* buffer, size_t size) {
    static ssize_t (*real_write)(int, const void*, size_t);
    if (!real_write)
        real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const ssize_t moved = real_write(fd, buffer, size);
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length > 4 && memcmp(path + length - 4, ".dat", 4) == 0) {
        const struct timespec pause = {0, 4 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    return moved;
}
