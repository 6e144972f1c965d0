/*
 * Windows side of the same-file checks: files are compared by volume serial number and both halves
 * of the file index from GetFileInformationByHandle. A path is looked up through a handle opened
 * briefly with no access, and any open or query that fails counts as not one file.
 */
#include "config/OneFile.h"

#include <windows.h>

#include "config/SettingsFile.h"

namespace {

// What the file at `path` is, opened with no access at all, so that a game
// holding it open unshared does not get in the way.
bool IdOfPath(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Zero access with all three share flags lets this open succeed beside an unshared holder, and
    // without FILE_FLAG_OPEN_REPARSE_POINT a linked name resolves to its target.
    const HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    // Closed before returning, so the check keeps nothing open.
    CloseHandle(file);
    return known;
}

bool IdOf(const char* name, BY_HANDLE_FILE_INFORMATION& info) {
    return IdOfPath(SettingsFile::PathOf(name), info);
}

bool SameId(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

} // namespace

bool SettingsFilesAreOneFile() {
    BY_HANDLE_FILE_INFORMATION config;
    BY_HANDLE_FILE_INFORMATION config2;
    return IdOf("config.dat", config) && IdOf("config2.dat", config2) && SameId(config, config2);
}

bool AreOneFile(const SettingsFile& a, const SettingsFile& b) {
    if (!a.IsOpen() && !b.IsOpen())
        return false;
    const SettingsFile& open = a.IsOpen() ? a : b;
    const SettingsFile& other = a.IsOpen() ? b : a;
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    if (!GetFileInformationByHandle(open.Handle(), &first))
        return false;
    if (other.IsOpen() ? !GetFileInformationByHandle(other.Handle(), &second)
                       : !IdOfPath(other.Path(), second))
        return false;
    return SameId(first, second);
}
