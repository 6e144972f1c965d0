#include "config/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/FileKind.h"

namespace durable_file {
namespace {

// Everyone reads it: another player's run sharing the folder completes the save.
constexpr mode_t kReadable = 0644;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// fsync where the file system has none to give (some FUSE and network ones) says
// EINVAL: nothing more can be done there, and nothing was lost.
bool Synced(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

bool WriteAll(int fd, const void* bytes, std::size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t moved = ::write(fd, at, size);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0) {
            if (moved == 0)
                errno = EIO;
            return false;
        }
        at += moved;
        size -= static_cast<std::size_t>(moved);
    }
    return true;
}

} // namespace

ReadResult ReadSmall(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& why) {
    bytes.clear();
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        if (errno == ELOOP) {
            why = "a symbolic link";
            return ReadResult::NotAFile;
        }
        why = std::strerror(errno);
        return errno == EMFILE || errno == ENFILE || errno == ENOMEM ? ReadResult::NoRoom
                                                                     : ReadResult::Failed;
    }
    struct stat info;
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        why = known ? FileKindOf(info.st_mode) : std::strerror(errno);
        ::close(fd);
        return known ? ReadResult::NotAFile : ReadResult::Failed;
    }
    bytes.resize(limit + 1);
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t moved = ::read(fd, &bytes[have], bytes.size() - have);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (moved == 0)
            break;
        have += static_cast<std::size_t>(moved);
    }
    bytes.resize(have);
    ::close(fd);
    return ReadResult::Read;
}

bool Replace(const std::string& path, const void* bytes, std::size_t size, std::string& why) {
    const std::string fresh = path + ".new";
    // A run killed in its own Replace leaves this name; whatever it is, it is ours.
    if (::unlink(fresh.c_str()) != 0 && errno != ENOENT) {
        why = fresh + ": " + std::strerror(errno);
        return false;
    }
    const int fd =
        ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kReadable);
    if (fd < 0) {
        why = fresh + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, kReadable); // whatever the umask
    bool written = WriteAll(fd, bytes, size) && Synced(fd);
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        why = fresh + ": " + std::strerror(error);
        ::unlink(fresh.c_str());
        return false;
    }
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        why = path + ": " + std::strerror(errno);
        ::unlink(fresh.c_str());
        return false;
    }
    return FlushFolder(FolderOf(path), why);
}

bool Remove(const std::string& path, std::string& why) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    return FlushFolder(FolderOf(path), why);
}

bool FlushFolder(const std::string& folder, std::string& why) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = folder + ": " + std::strerror(errno);
        return false;
    }
    const bool synced = Synced(fd);
    if (!synced)
        why = folder + ": " + std::strerror(errno);
    ::close(fd);
    return synced;
}

} // namespace durable_file
