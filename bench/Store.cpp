// bench_store <game folder>: the store's own work on a folder whose two files are
// valid: load both into a record, save both. Only StoreWork is counted (callgrind
// --toggle-collect=StoreWork).
#include <cstdio>
#include <unistd.h>

#include "config/ConfigData.h"

extern "C" __attribute__((noinline)) int StoreWork() {
    CConfigData record;
    record.LoadAll();
    return record.ConfigLoaded && record.Config2Loaded && record.SaveConfig() &&
           record.SaveConfig2();
}

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: bench_store <game folder with system/>\n");
        return 2;
    }
    if (!StoreWork()) {
        std::fprintf(stderr, "bench_store: a file did not load or save\n");
        return 1;
    }
    return 0;
}
