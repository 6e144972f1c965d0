#include "config/OneFile.h"

#include <sys/stat.h>

#include "config/SettingsFile.h"

bool SettingsFilesAreOneFile() {
    // stat(), not lstat(): a symbolic link is the file it leads to.
    struct stat config;
    struct stat config2;
    return ::stat(SettingsFile::PathOf("config.dat").c_str(), &config) == 0 &&
           ::stat(SettingsFile::PathOf("config2.dat").c_str(), &config2) == 0 &&
           config.st_dev == config2.st_dev && config.st_ino == config2.st_ino;
}
