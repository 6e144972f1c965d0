/*
 * Guesses why a save of a file under .\system failed, relative to the current directory, by
 * running checks in a fixed order. The checks are: the folder exists, the file exists, it is not a
 * folder, it is not read-only, it opens with no sharing, and it opens for writing. The first check
 * that fails picks the string resource.
 */
#include "app/SaveTrouble.h"

#include <string>

#include "res/resource.h"

namespace {

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

UINT CSaveTrouble::Of(const char* name) {
    if (!IsFolder(".\\system"))
        return IDS_WHY_NO_FOLDER;
    const std::string path = std::string(".\\system\\") + name;
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Not there, and the save could not make it: the folder takes no new file.
        return IDS_WHY_FOLDER_NOT_WRITABLE;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return IDS_WHY_NOT_A_FILE;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return IDS_WHY_READ_ONLY;
    // Unshared, as the game opens it: a holder of any kind refuses us.
    HANDLE probe = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = probe == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    if (probe != INVALID_HANDLE_VALUE)
        ::CloseHandle(probe);
    // Other errors from the unshared open, such as file not found, fall through to the write
    // probe.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return IDS_WHY_HELD;
    if (error == ERROR_ACCESS_DENIED)
        return IDS_WHY_UNREADABLE;
    probe = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = probe == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    if (probe != INVALID_HANDLE_VALUE)
        ::CloseHandle(probe);
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
        return IDS_WHY_NO_PERMISSION;
    // Either every probe passed or each failed with an error not named above.
    return 0;
}
