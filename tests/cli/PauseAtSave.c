/* Preloaded into a real quorvel-cfg (native, or the wine process of the Windows one) by
 * the lock's table test: the run stops where its save has opened config.dat and is
 * opening config2.dat for writing, after it read the files under its lock and before it
 * looks whether that lock is still the folder's. The test changes the lock file and lets
 * another writer in meanwhile.
 *
 * With QV_PAUSE_AT_SAVE=PREFIX: each opening of a config2.dat for writing adds a line to
 * PREFIX.opens; the first one creates PREFIX.paused and waits (at most 60 s) until
 * PREFIX.go exists. The program opens its files with open and openat. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int g_paused;

static void at_open(const char* path, int flags) {
    const char* prefix = getenv("QV_PAUSE_AT_SAVE");
    const size_t length = strlen(path);
    const char* name = "/config2.dat";
    if (!prefix || (flags & O_ACCMODE) == O_RDONLY || length < strlen(name) ||
        strcmp(path + length - strlen(name), name) != 0)
        return;
    char file[4096];
    snprintf(file, sizeof file, "%s.opens", prefix);
    FILE* opens = fopen(file, "a");
    if (opens) {
        fprintf(opens, "%s\n", path);
        fclose(opens);
    }
    if (g_paused)
        return;
    g_paused = 1;
    snprintf(file, sizeof file, "%s.paused", prefix);
    FILE* paused = fopen(file, "w");
    if (paused)
        fclose(paused);
    snprintf(file, sizeof file, "%s.go", prefix);
    struct stat st;
    for (int i = 0; i < 3000 && stat(file, &st) != 0; ++i)
        usleep(20000);
}

int open(const char* path, int flags, ...) {
    static int (*real)(const char*, int, ...);
    if (!real)
        real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
    va_end(args);
    at_open(path, flags);
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    static int (*real)(int, const char*, int, ...);
    if (!real)
        real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
    va_end(args);
    at_open(path, flags);
    return real(dir, path, flags, mode);
}
