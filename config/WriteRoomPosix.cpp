#include "config/WriteRoom.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>

#include "config/SettingsFile.h"

namespace {

// Whether `length` bytes from offset 0 of `file` can be written, for one file: the
// blocks reserved here stay reserved, so the next file's reservation sees the disk
// without them.
bool RoomForOne(SettingsFile& file, std::size_t length, std::string& why) {
    struct rlimit fileSize;
    if (::getrlimit(RLIMIT_FSIZE, &fileSize) == 0 && fileSize.rlim_cur != RLIM_INFINITY &&
        fileSize.rlim_cur < length) {
        why = "the file-size limit (ulimit -f) is below its " + std::to_string(length) + " bytes";
        return false;
    }
    // Reserved even where the file is long enough: a file of full length may still lack
    // its blocks (a sparse one, all zeros), and a write into a hole takes new blocks.
    // Where the blocks are there, the reservation takes none.
    const int fd = file.Descriptor();
    int reserved;
    do {
        // FALLOC_FL_KEEP_SIZE: the blocks without the length, so the file reads as it
        // did until the write.
        reserved = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length));
    } while (reserved != 0 && errno == EINTR);
    if (reserved == 0 || (errno != ENOSPC && errno != EDQUOT && errno != EFBIG))
        return true;
    why = std::strerror(errno);
    return false;
}

} // namespace

bool RoomToWrite(WriteRoomAsk* asks, std::size_t count) {
    bool room = true;
    for (std::size_t i = 0; i < count; ++i) {
        asks[i].refused = !RoomForOne(asks[i].file, asks[i].length, asks[i].why);
        room = room && !asks[i].refused;
    }
    return room;
}
