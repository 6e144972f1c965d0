/*
 * Each run takes the folder lock on byte 0 of the lock file: shared for a read, exclusive for a
 * write. Acquire never blocks inside the system call. It makes one non-blocking attempt at a time
 * and asks the patience object whether to try again. The handle or descriptor is kept in the
 * object even when locking fails, so the destructor always releases what was opened.
 */
#include "cli/FolderLock.h"

#include <cerrno>
#include <cstring>

#include "config/SettingsFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qvcli {

const char CFolderLock::kFileName[] = "quorvel-cfg.lock";

namespace {

const char kBusy[] =
    "another quorvel-cfg run kept this game folder busy for too long; nothing written, try again";

std::string LockPath() {
    return SettingsFile::Folder() + "/" + CFolderLock::kFileName;
}

std::string CannotLock(const std::string& why) {
    return "cannot lock the game folder with " + LockPath() + ": " + why;
}

} // namespace

#ifdef _WIN32

namespace {

HANDLE OpenLockFile(DWORD access, DWORD disposition) {
    return CreateFileA(LockPath().c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

bool CFolderLock::Acquire(Use use, const CPatience& patience, std::string& reason) {
    // OPEN_ALWAYS creates the lock file when it is missing, so a writer on a folder no run has
    // locked yet still gets one.
    HANDLE file = OpenLockFile(GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    // Only a reader falls back to opening read-only with OPEN_EXISTING, which never creates the
    // file; a shared lock needs no write access.
    if (file == INVALID_HANDLE_VALUE && use == Use::Read) {
        file = OpenLockFile(GENERIC_READ, OPEN_EXISTING);
        if (file == INVALID_HANDLE_VALUE)
            return true; // nobody can write here
    }
    if (file == INVALID_HANDLE_VALUE) {
        reason =
            CannotLock("Windows error " + std::to_string(GetLastError()) + "; nothing written");
        return false;
    }
    // Stored before locking so that every later return, failing or not, leaves the handle for the
    // destructor to close.
    m_file = file;
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (use == Use::Write ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    for (;;) {
        OVERLAPPED range = {}; // byte 0, one byte long
        if (LockFileEx(file, flags, 0, 1, 0, &range))
            return true;
        const DWORD error = GetLastError();
        // Only these two errors mean another run holds the byte; any other error ends at once
        // instead of waiting.
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION) {
            reason = CannotLock("Windows error " + std::to_string(error));
            return false;
        }
        if (!patience.WaitAMoment()) {
            reason = kBusy;
            return false;
        }
    }
}

// m_file stays null when no open succeeded, because an INVALID_HANDLE_VALUE result is never
// stored.
CFolderLock::~CFolderLock() {
    // Closing the handle lets go of the lock.
    if (m_file)
        CloseHandle(m_file);
}

#else

bool CFolderLock::Acquire(Use use, const CPatience& patience, std::string& reason) {
    const std::string path = LockPath();
    do {
        // An open interrupted by a signal is retried; O_CREAT makes the file for a writer, as
        // OPEN_ALWAYS does on Windows.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    } while (m_fd < 0 && errno == EINTR);
    // As on Windows, only a reader tries again read-only and without O_CREAT, so a missing lock
    // file is never made by a read.
    if (m_fd < 0 && use == Use::Read) {
        do {
            m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            return true; // nobody can write here
    }
    if (m_fd < 0) {
        reason = CannotLock(std::string(std::strerror(errno)) + "; nothing written");
        return false;
    }
    // Byte 0, one byte long: an F_RDLCK range is shared among readers, while F_WRLCK conflicts
    // with every other lock on it.
    struct flock range = {};
    range.l_type = use == Use::Write ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    for (;;) {
        // Open-file-description locks belong to this descriptor, not to the
        // process, so two runs inside one process (the tests) take turns too.
        if (::fcntl(m_fd, F_OFD_SETLK, &range) == 0)
            return true;
        // A signal during the attempt is retried at once without spending any patience.
        if (errno == EINTR)
            continue;
        // EAGAIN or EACCES is how a conflicting lock held elsewhere is reported; anything else is
        // not worth waiting on.
        if (errno != EAGAIN && errno != EACCES) {
            reason = CannotLock(std::strerror(errno));
            return false;
        }
        if (!patience.WaitAMoment()) {
            reason = kBusy;
            return false;
        }
    }
}

CFolderLock::~CFolderLock() {
    // Closing the descriptor lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

#endif

} // namespace qvcli
