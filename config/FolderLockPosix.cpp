#include "config/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/FileKind.h"
#include "config/FolderLockText.h"

namespace lines = folder_lock_text;

namespace {

constexpr mode_t kEveryone = 0666;

int OpenNoFollow(const std::string& path, int flags) {
    int fd;
    do {
        // O_NONBLOCK: a FIFO put there opens at once instead of waiting for a
        // writer; it is turned away below.
        fd =
            ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, kEveryone);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// What is at `path`, after a lock file that could not be made or opened: its kind
// in words, and the trouble it is.
mode_t ModeAt(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

CFolderLock::Trouble TroubleOf(mode_t mode) {
    if (S_ISLNK(mode))
        return CFolderLock::Trouble::Link;
    if (S_ISDIR(mode))
        return CFolderLock::Trouble::Folder;
    return CFolderLock::Trouble::Special;
}

} // namespace

bool CFolderLock::StillNamed() const {
    if (m_fd < 0)
        return m_held;
    struct stat named;
    struct stat locked;
    return ::lstat(lines::Path().c_str(), &named) == 0 && ::fstat(m_fd, &locked) == 0 &&
           named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
}

bool CFolderLock::OpenFile(Use use, std::string& reason) {
    const std::string path = lines::Path();
    // Something other than a regular file at the name: said by its kind.
    const auto notAFile = [&](mode_t mode) {
        reason = lines::NotAFile(use, mode == 0 ? "something else" : FileKindOf(mode));
        m_trouble = TroubleOf(mode);
        return false;
    };
    const auto refuse = [&](Trouble trouble, std::string line) {
        reason = std::move(line);
        m_trouble = trouble;
        return false;
    };
    int fd = -1;
    // The file is opened if it is there, else made; a file made by someone else in
    // between is met by the open on the next round.
    for (int round = 0; round < 4 && fd < 0; ++round) {
        fd = OpenNoFollow(path, O_RDWR);
        if (fd >= 0)
            break;
        const int openError = errno;
        const mode_t there = ModeAt(path);
        if (there != 0 && !S_ISREG(there))
            return notAFile(there);
        errno = openError;
        if (errno == EROFS && use == Use::Write)
            return refuse(Trouble::CannotMake, lines::CannotLock(use, std::strerror(errno)));
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            // Not ours to write: a reader's shared lock needs only read access.
            if (use == Use::Read)
                fd = OpenNoFollow(path, O_RDONLY);
            if (fd < 0)
                return refuse(Trouble::NotOurs, lines::CannotOpen(use, std::strerror(errno)));
            break;
        }
        if (errno != ENOENT)
            return refuse(Trouble::Other, lines::CannotLock(use, std::strerror(errno)));
        fd = OpenNoFollow(path, O_RDWR | O_CREAT | O_EXCL);
        if (fd >= 0) {
            // The umask of whoever makes it must not shut anyone else out.
            ::fchmod(fd, kEveryone);
            break;
        }
        if (errno == EEXIST)
            continue;
        const Trouble trouble = errno == ENOENT ? Trouble::NoFolder : Trouble::CannotMake;
        // A folder nobody can write in, or one without room for a new file (no
        // free inode, no quota), has nothing to guard: no writer can hold a lock
        // file that cannot be made either.
        if (use == Use::Read && (errno == EACCES || errno == EPERM || errno == EROFS ||
                                 errno == ENOSPC || errno == EDQUOT)) {
            m_held = true;
            m_use = use;
            m_trouble = trouble;
            return true;
        }
        return refuse(trouble, lines::CannotMake(use, std::strerror(errno)));
    }
    if (fd < 0)
        return notAFile(ModeAt(path));
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notAFile(info.st_mode);
    }
    // A lock file an older version made with its maker's umask is mended by its
    // owner, so that the others can use it again.
    if (info.st_uid == ::geteuid() && (info.st_mode & kEveryone) != kEveryone)
        ::fchmod(fd, kEveryone);
    m_fd = fd;
    return true;
}

bool CFolderLock::TryLock(Use use, bool& busy, std::string& reason) {
    struct flock range = {};
    range.l_type = use == Use::Write ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    int locked;
    do {
        // Open-file-description locks belong to this descriptor, not to the
        // process, so two users of the store inside one process take turns too.
        locked = ::fcntl(m_fd, F_OFD_SETLK, &range);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0)
        return true;
    busy = errno == EAGAIN || errno == EACCES;
    if (!busy)
        reason = lines::CannotLock(use, std::strerror(errno));
    return false;
}

void CFolderLock::Release() {
    // Closing the descriptor lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_held = false;
}
