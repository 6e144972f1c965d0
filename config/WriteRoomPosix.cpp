#include "config/WriteRoom.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "config/SettingsFile.h"

bool RoomToWrite(SettingsFile& file, std::size_t length) {
    struct rlimit fileSize;
    if (::getrlimit(RLIMIT_FSIZE, &fileSize) == 0 && fileSize.rlim_cur != RLIM_INFINITY &&
        fileSize.rlim_cur < length)
        return false;
    const int fd = file.Descriptor();
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_size >= static_cast<off_t>(length))
        return true; // written in place: no new block needed
    int reserved;
    do {
        // FALLOC_FL_KEEP_SIZE: the blocks without the length, so the file reads as it
        // did until the write.
        reserved = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length));
    } while (reserved != 0 && errno == EINTR);
    return reserved == 0 || (errno != ENOSPC && errno != EDQUOT && errno != EFBIG);
}
