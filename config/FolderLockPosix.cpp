#include "config/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/FileKind.h"
#include "config/FolderLockText.h"
#include "config/Patience.h"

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

// What is at `path`, after a lock file that could not be made or opened.
std::string WhatIsAt(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return "something else";
    return FileKindOf(info.st_mode);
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

bool CFolderLock::TakeOnce(Use use, const CPatience& patience, std::string& reason) {
    Release();
    const std::string path = lines::Path();
    int fd = -1;
    // The file is opened if it is there, else made; a file made by someone else in
    // between is met by the open on the next round.
    for (int round = 0; round < 4 && fd < 0; ++round) {
        fd = OpenNoFollow(path, O_RDWR);
        if (fd >= 0)
            break;
        const int openError = errno;
        struct stat there;
        if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
            reason = lines::NotAFile(use, FileKindOf(there.st_mode));
            return false;
        }
        errno = openError;
        if (errno == EROFS && use == Use::Write) {
            reason = lines::CannotLock(use, std::strerror(errno));
            return false;
        }
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            // Not ours to write: a reader's shared lock needs only read access.
            if (use == Use::Read)
                fd = OpenNoFollow(path, O_RDONLY);
            if (fd < 0) {
                reason = lines::CannotOpen(use, std::strerror(errno));
                return false;
            }
            break;
        }
        if (errno != ENOENT) {
            reason = lines::CannotLock(use, std::strerror(errno));
            return false;
        }
        fd = OpenNoFollow(path, O_RDWR | O_CREAT | O_EXCL);
        if (fd >= 0) {
            // The umask of whoever makes it must not shut anyone else out.
            ::fchmod(fd, kEveryone);
            break;
        }
        if (errno == EEXIST)
            continue;
        // A folder nobody can write in, or one without room for a new file (no
        // free inode, no quota), has nothing to guard: no writer can hold a lock
        // file that cannot be made either.
        if (use == Use::Read && (errno == EACCES || errno == EPERM || errno == EROFS ||
                                 errno == ENOSPC || errno == EDQUOT)) {
            m_held = true;
            m_use = use;
            return true;
        }
        reason = lines::CannotMake(use, std::strerror(errno));
        return false;
    }
    if (fd < 0) {
        reason = lines::NotAFile(use, WhatIsAt(path));
        return false;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = lines::NotAFile(use, FileKindOf(info.st_mode));
        return false;
    }
    // A lock file an older version made with its maker's umask is mended by its
    // owner, so that the others can use it again.
    if (info.st_uid == ::geteuid() && (info.st_mode & kEveryone) != kEveryone)
        ::fchmod(fd, kEveryone);
    m_fd = fd;

    struct flock range = {};
    range.l_type = use == Use::Write ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    for (;;) {
        // Open-file-description locks belong to this descriptor, not to the
        // process, so two users of the store inside one process take turns too.
        if (::fcntl(m_fd, F_OFD_SETLK, &range) == 0) {
            m_held = true;
            m_use = use;
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EACCES) {
            reason = lines::CannotLock(use, std::strerror(errno));
            Release();
            return false;
        }
        if (!patience.WaitAMoment()) {
            reason = lines::Busy(use);
            m_timedOut = true;
            Release();
            return false;
        }
    }
}

void CFolderLock::Release() {
    // Closing the descriptor lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_held = false;
}
