/*
 * Tells whether the two settings names, or two opened settings files, are one file by comparing
 * device and inode numbers, and any stat or fstat that fails counts as not one file.
 */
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

bool AreOneFile(const SettingsFile& a, const SettingsFile& b) {
    if (!a.IsOpen() && !b.IsOpen())
        return false;
    const SettingsFile& open = a.IsOpen() ? a : b;
    const SettingsFile& other = a.IsOpen() ? b : a;
    struct stat first;
    struct stat second;
    if (::fstat(open.Descriptor(), &first) != 0)
        return false;
    // With both open, the two descriptors are compared. Otherwise the closed one's path goes
    // through stat, which follows a link to its target.
    if (other.IsOpen() ? ::fstat(other.Descriptor(), &second) != 0
                       : ::stat(other.Path().c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
