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

// A file system without a flush to give (some FUSE and network ones) says EINVAL:
// nothing more can be done there, and nothing was lost.
bool Flushed(int result) {
    return result == 0 || errno == EINVAL || errno == EROFS;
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
    if (!known || !S_ISREG(info.st_mode) || info.st_nlink > 1) {
        why = !known                  ? std::strerror(errno)
              : S_ISREG(info.st_mode) ? "a file with other names (a hard link)"
                                      : FileKindOf(info.st_mode);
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

InPlaceFile::~InPlaceFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InPlaceFile::Open(const std::string& path, std::string& why) {
    m_path = path;
    struct stat named;
    if (::lstat(path.c_str(), &named) == 0) {
        if (S_ISDIR(named.st_mode)) {
            why = path + " is a folder";
            return false;
        }
        // Whatever else stands there is nobody's file: opening a device or a FIFO
        // could do anything, and a link would lead our writes elsewhere.
        if (!S_ISREG(named.st_mode) && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
            why = path + ": " + std::strerror(errno);
            return false;
        }
    } else if (errno != ENOENT) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    bool made = false;
    m_fd = ::open(path.c_str(), flags);
    // Another user's record (a run under sudo, another player sharing the folder):
    // where the folder lets us, it gives way to one of ours.
    if (m_fd < 0 && errno == EACCES && ::unlink(path.c_str()) == 0)
        errno = ENOENT;
    if (m_fd < 0 && errno == ENOENT) {
        m_fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, kReadable);
        made = m_fd >= 0;
    }
    if (m_fd < 0) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = path + ": not a regular file";
        return false;
    }
    // A name that another file shares (a hard link to config.dat, a backup tool's
    // snapshot) would carry our writes into that file: ours gets a file of its own.
    if (info.st_nlink > 1 && !made) {
        ::close(m_fd);
        m_fd = -1;
        if (::unlink(path.c_str()) != 0) {
            why = path + ": " + std::strerror(errno);
            return false;
        }
        m_fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, kReadable);
        made = m_fd >= 0;
        if (m_fd < 0) {
            why = path + ": " + std::strerror(errno);
            return false;
        }
    }
    if (made)
        ::fchmod(m_fd, kReadable); // whatever the umask
    return !made || FlushFolder(FolderOf(path), why);
}

bool InPlaceFile::Put(const void* bytes, std::size_t size, bool flush, std::string& why) {
    const char* at = static_cast<const char*>(bytes);
    for (std::size_t done = 0; done < size;) {
        const ssize_t moved = ::pwrite(m_fd, at + done, size - done, static_cast<off_t>(done));
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0) {
            why = m_path + ": " + (moved == 0 ? "the system took no byte" : std::strerror(errno));
            return false;
        }
        done += static_cast<std::size_t>(moved);
    }
    struct stat info;
    if (::fstat(m_fd, &info) == 0 && info.st_size > static_cast<off_t>(size) &&
        ::ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
        why = m_path + ": " + std::strerror(errno);
        return false;
    }
    // The data alone: the file's length changes only the first time, and
    // fdatasync flushes a length that the data needs.
    if (flush && !Flushed(::fdatasync(m_fd))) {
        why = m_path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool FlushFolder(const std::string& folder, std::string& why) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = folder + ": " + std::strerror(errno);
        return false;
    }
    const bool flushed = Flushed(::fsync(fd));
    if (!flushed)
        why = folder + ": " + std::strerror(errno);
    ::close(fd);
    return flushed;
}

} // namespace durable_file
