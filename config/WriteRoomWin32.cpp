#include "config/WriteRoom.h"

#include <windows.h>

#include "config/SettingsFile.h"
#include "config/Win32Error.h"

namespace {

const char kNoRoom[] = "no room left on the disk";

// What the disk of the system folder says of itself: the bytes free for us, and the
// size of its allocation unit (every file that grows takes whole units). False when
// it cannot tell.
bool DiskSpace(ULONGLONG& freeForUs, ULONGLONG& unit) {
    const std::string root = SettingsFile::Folder() + "\\";
    ULARGE_INTEGER free;
    if (!GetDiskFreeSpaceExA(root.c_str(), &free, nullptr, nullptr))
        return false;
    freeForUs = free.QuadPart;
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, clusters;
    unit = GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                             &clusters)
               ? static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector
               : 0;
    if (unit == 0)
        unit = 1;
    return true;
}

// The bytes `ask`'s file must gain for its write, in whole units of `unit`: none when
// it is written into units it has. By what the file has, not by its length: a file of
// full length may lack its units (a sparse one, all zeros; under Wine the allocation is
// the Unix file's blocks), and its write takes new ones.
ULONGLONG Growth(const WriteRoomAsk& ask, ULONGLONG unit) {
    FILE_STANDARD_INFO standard;
    if (!GetFileInformationByHandleEx(ask.file.Handle(), FileStandardInfo, &standard,
                                      sizeof standard))
        return 0; // cannot tell: the write says
    const ULONGLONG length = ask.length;
    const ULONGLONG has = static_cast<ULONGLONG>(standard.AllocationSize.QuadPart);
    const ULONGLONG needs = (length + unit - 1) / unit * unit;
    return needs > has ? needs - has : 0;
}

} // namespace

bool RoomToWrite(WriteRoomAsk* asks, std::size_t count) {
    // Windows has no file-size limit of its own; under Wine one ends the program at
    // its first write past it, which no check here can prevent.
    //
    // One question for all the files, by what the system says of the disk as a whole:
    // Wine answers the reservation of clusters below with ERROR_CALL_NOT_IMPLEMENTED
    // (it reserves nothing), so under Wine this is the check that holds.
    ULONGLONG freeForUs, unit;
    if (DiskSpace(freeForUs, unit)) {
        ULONGLONG needed = 0;
        for (std::size_t i = 0; i < count; ++i)
            needed += Growth(asks[i], unit);
        if (needed > freeForUs) {
            for (std::size_t i = 0; i < count; ++i) {
                if (Growth(asks[i], unit) > 0) {
                    asks[i].refused = true;
                    asks[i].why = kNoRoom;
                }
            }
            return false;
        }
    }
    bool room = true;
    for (std::size_t i = 0; i < count; ++i) {
        // The clusters without the length: the file reads as it did until the write.
        FILE_ALLOCATION_INFO allocation = {};
        allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(asks[i].length);
        FILE_STANDARD_INFO standard;
        if (!GetFileInformationByHandleEx(asks[i].file.Handle(), FileStandardInfo, &standard,
                                          sizeof standard) ||
            standard.EndOfFile.QuadPart >= allocation.AllocationSize.QuadPart ||
            standard.AllocationSize.QuadPart >= allocation.AllocationSize.QuadPart)
            continue; // written in place, or into clusters the file has
        if (SetFileInformationByHandle(asks[i].file.Handle(), FileAllocationInfo, &allocation,
                                       sizeof allocation))
            continue;
        const DWORD error = GetLastError();
        if (error != ERROR_DISK_FULL && error != ERROR_HANDLE_DISK_FULL)
            continue;
        asks[i].refused = true;
        asks[i].why = Win32ErrorInWords(error);
        room = false;
    }
    return room;
}
