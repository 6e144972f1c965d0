#include "config/WriteRoom.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "config/SettingsFile.h"

bool RoomToWrite(SettingsFile& file, std::size_t length, std::string& why) {
    struct rlimit fileSize;
    if (::getrlimit(RLIMIT_FSIZE, &fileSize) == 0 && fileSize.rlim_cur != RLIM_INFINITY &&
        fileSize.rlim_cur < length) {
        why = "the file-size limit (ulimit -f) is below its " + std::to_string(length) + " bytes";
        return false;
    }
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
    if (reserved == 0 || (errno != ENOSPC && errno != EDQUOT && errno != EFBIG))
        return true;
    why = std::strerror(errno);
    return false;
}
