// A slow disk for the history checker (history_check.py, fault "slow-write"): loaded
// with LD_PRELOAD into a run, it lets every write to a .dat file or to the save's
// record (quorvel-cfg.pending) take a few milliseconds more, so that a SIGKILL the
// checker sends lands between the steps of a save as often as anywhere else: between
// the record and config.dat, between the two files, and before the record is marked
// finished. Each file is written in one call, so the pauses after the calls are the
// moments a save can be cut.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int EndsWith(const char* text, size_t length, const char* end) {
    const size_t n = strlen(end);
    return length >= n && memcmp(text + length - n, end, n) == 0;
}

static void PauseAfterSaveStep(int fd) {
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length > 0 && (EndsWith(path, (size_t)length, ".dat") ||
                       EndsWith(path, (size_t)length, "/quorvel-cfg.pending"))) {
        const struct timespec pause = {0, 4 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
}

ssize_t write(int fd, const void* buffer, size_t size) {
    static ssize_t (*real_write)(int, const void*, size_t);
    if (!real_write)
        real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const ssize_t moved = real_write(fd, buffer, size);
    PauseAfterSaveStep(fd);
    return moved;
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
    if (!real_pwrite)
        real_pwrite = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    const ssize_t moved = real_pwrite(fd, buffer, size, offset);
    PauseAfterSaveStep(fd);
    return moved;
}
