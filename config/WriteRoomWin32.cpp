#include "config/WriteRoom.h"

#include <windows.h>

#include "config/SettingsFile.h"
#include "config/Win32Error.h"

namespace {

const char kNoRoom[] = "no room left on the disk";

// Whether the disk of the system folder has at least `needed` bytes free for us, by
// what the system says of the disk as a whole. Wine answers the reservation of
// clusters below with ERROR_CALL_NOT_IMPLEMENTED, so under Wine this is the check
// that holds.
bool DiskHasRoom(ULONGLONG needed) {
    ULARGE_INTEGER freeForUs;
    if (!GetDiskFreeSpaceExA((SettingsFile::Folder() + "\\").c_str(), &freeForUs, nullptr, nullptr))
        return true; // cannot tell: the write says
    return freeForUs.QuadPart >= needed;
}

} // namespace

bool RoomToWrite(SettingsFile& file, std::size_t length, std::string& why) {
    // Windows has no file-size limit of its own; under Wine one ends the program at
    // its first write past it, which no check here can prevent.
    const HANDLE handle = file.Handle();
    FILE_STANDARD_INFO standard;
    if (!GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) ||
        standard.EndOfFile.QuadPart >= static_cast<LONGLONG>(length) ||
        standard.AllocationSize.QuadPart >= static_cast<LONGLONG>(length))
        return true; // written in place, or into clusters the file has: none needed
    if (!DiskHasRoom(static_cast<ULONGLONG>(length - standard.AllocationSize.QuadPart))) {
        why = kNoRoom;
        return false;
    }
    // The clusters without the length: the file reads as it did until the write.
    FILE_ALLOCATION_INFO allocation = {};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(length);
    if (SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation))
        return true;
    const DWORD error = GetLastError();
    if (error != ERROR_DISK_FULL && error != ERROR_HANDLE_DISK_FULL)
        return true;
    why = Win32ErrorInWords(error);
    return false;
}
