// bench_store_floor <game folder>: the least any program can do for the same job:
// read the 192 + 28 bytes of the two files and write them back, with plain POSIX
// calls. Only StoreWork is counted, as for bench_store.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool ReadFile(const char* path, void* buffer, size_t size) {
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = read(fd, buffer, size) == static_cast<ssize_t>(size);
    close(fd);
    return ok;
}

bool WriteFile(const char* path, const void* buffer, size_t size) {
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = write(fd, buffer, size) == static_cast<ssize_t>(size);
    close(fd);
    return ok;
}

}  // namespace

extern "C" __attribute__((noinline)) int StoreWork() {
    unsigned char config[192];
    unsigned char config2[28];
    return ReadFile("system/config.dat", config, sizeof config) &&
           ReadFile("system/config2.dat", config2, sizeof config2) &&
           WriteFile("system/config.dat", config, sizeof config) &&
           WriteFile("system/config2.dat", config2, sizeof config2);
}

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: bench_store_floor <game folder with system/>\n");
        return 2;
    }
    if (!StoreWork()) {
        std::fprintf(stderr, "bench_store_floor: a file did not read or write\n");
        return 1;
    }
    return 0;
}
