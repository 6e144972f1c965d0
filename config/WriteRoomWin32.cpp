#include "config/WriteRoom.h"

#include <windows.h>

#include "config/SettingsFile.h"

bool RoomToWrite(SettingsFile& file, std::size_t length) {
    // Windows has no file-size limit of its own; under Wine one ends the program at
    // its first write past it, which no check here can prevent.
    const HANDLE handle = file.Handle();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size) || size.QuadPart >= static_cast<LONGLONG>(length))
        return true; // written in place: no new cluster needed
    // The clusters without the length: the file reads as it did until the write.
    FILE_ALLOCATION_INFO allocation = {};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(length);
    if (SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation))
        return true;
    const DWORD error = GetLastError();
    return error != ERROR_DISK_FULL && error != ERROR_HANDLE_DISK_FULL;
}
