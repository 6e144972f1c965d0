#include "config/OneFile.h"

#include <windows.h>

#include "config/SettingsFile.h"

namespace {

// What the file behind `name` is, opened with no access at all, so that a game
// holding it open unshared does not get in the way.
bool IdOf(const char* name, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file = CreateFileA(SettingsFile::PathOf(name).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

} // namespace

bool SettingsFilesAreOneFile() {
    BY_HANDLE_FILE_INFORMATION config;
    BY_HANDLE_FILE_INFORMATION config2;
    return IdOf("config.dat", config) && IdOf("config2.dat", config2) &&
           config.dwVolumeSerialNumber == config2.dwVolumeSerialNumber &&
           config.nFileIndexHigh == config2.nFileIndexHigh &&
           config.nFileIndexLow == config2.nFileIndexLow;
}
