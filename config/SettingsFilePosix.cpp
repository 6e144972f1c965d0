#include "config/SettingsFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/SignalHold.h"
#include "text/AsciiCase.h"

namespace {

// `name` in `folder` as it is on disk: the name itself when anything has it (a
// dangling link too), else the first entry, in the folder's own order, whose name
// differs from it only in ASCII case, else the name itself. Wine looks a name up
// the same way, so the game, the window and this build all pick the same one of
// CONFIG.DAT and Config.dat.
std::string OnDisk(const std::string& folder, const char* name) {
    const std::string exact = folder == "." ? name : folder + "/" + name;
    struct stat info;
    if (::lstat(exact.c_str(), &info) == 0 || errno != ENOENT)
        return exact;
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return exact;
    std::string found;
    while (const dirent* entry = ::readdir(entries)) {
        if (SameIgnoringAsciiCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(entries);
    if (found.empty())
        return exact;
    return folder == "." ? found : folder + "/" + found;
}

const char kNotAFile[] = "not a regular file";

// A descriptor of the regular file at `path`, or -1 with errno set, and
// `notAFile` when something other than a regular file is there.
int OpenRegular(const std::string& path, int flags, bool& notAFile) {
    notAFile = false;
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fd;
    // Opened without blocking, so that a FIFO cannot hang the open; what it is
    // decides before any byte moves.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        notAFile = true;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Where a write to `path` lands: through every symbolic link to its end, which
// for a dangling link is the missing file the open is to create.
std::string ThroughLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
            return path;
        const std::string next(target, static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        path = (next[0] == '/' || slash == std::string::npos) ? next
                                                              : path.substr(0, slash + 1) + next;
    }
    return path;
}

} // namespace

SettingsFile::SettingsFile(const char* name, Mode mode) : m_fd(-1) {
    m_path = PathOf(name);
    bool notAFile = false;
    if (mode == Mode::Read) {
        m_fd = OpenRegular(m_path, O_RDONLY, notAFile);
        if (notAFile)
            m_whyUnreadable = kNotAFile;
        else if (m_fd < 0 && errno != ENOENT && errno != ENOTDIR)
            m_whyUnreadable = std::strerror(errno);
        m_lacked = m_fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOMEM);
        return;
    }
    m_signals = std::make_unique<SignalHold>();
    // Never O_TRUNC: bytes past the format's length belong to whoever put them
    // there. The open is split in two so that we know whether the file is ours to
    // remove if the save fails; a file that appears or goes in between is met by
    // the other half on the next round.
    for (int round = 0; round < 4 && m_fd < 0; ++round) {
        m_fd = OpenRegular(m_path, O_RDWR, notAFile);
        if (m_fd >= 0 || notAFile || errno != ENOENT)
            break;
        // O_EXCL never follows a link: a dangling one is followed by hand, and its
        // target is what this open creates and what a failed save removes.
        const std::string target = ThroughLinks(m_path);
        m_fd = OpenRegular(target, O_RDWR | O_CREAT | O_EXCL, notAFile);
        m_created = m_fd >= 0;
        struct stat made;
        if (m_created && ::fstat(m_fd, &made) == 0) {
            m_madeOn = made.st_dev;
            m_madeId = made.st_ino;
        }
        if (m_created)
            m_path = target;
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        m_whyNotWritten = notAFile ? kNotAFile : std::strerror(errno);
}

SettingsFile::~SettingsFile() {
    Close();
    if (!m_created || m_finished)
        return;
    // The name may lead elsewhere by now (the game saving, a backup put back): what
    // this open made is removed, never what replaced it.
    struct stat named;
    if (::lstat(m_path.c_str(), &named) == 0 && named.st_dev == m_madeOn &&
        named.st_ino == m_madeId)
        ::unlink(m_path.c_str());
}

bool SettingsFile::Close() {
    if (!IsOpen())
        return false;
    // Linux frees the descriptor even when close() reports an error, so it is
    // never retried.
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    return closed;
}

bool SettingsFile::IsOpen() const {
    return m_fd >= 0;
}

bool SettingsFile::ReadExactly(void* buffer, std::size_t size) {
    ssize_t moved;
    do {
        moved = ::read(m_fd, buffer, size);
    } while (moved < 0 && errno == EINTR);
    if (moved < 0)
        m_whyUnreadable = std::strerror(errno);
    return moved >= 0 && static_cast<std::size_t>(moved) == size;
}

bool SettingsFile::ReadPrefix(std::string& bytes, std::size_t limit) {
    bytes.assign(limit, '\0');
    std::size_t have = 0;
    while (have < limit) {
        const ssize_t moved = ::pread(m_fd, &bytes[have], limit - have, static_cast<off_t>(have));
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0) {
            m_whyUnreadable = std::strerror(errno);
            return false;
        }
        if (moved == 0)
            break;
        have += static_cast<std::size_t>(moved);
    }
    bytes.resize(have);
    return true;
}

bool SettingsFile::WriteExactly(const void* buffer, std::size_t size) {
    ssize_t moved;
    do {
        moved = ::write(m_fd, buffer, size);
    } while (moved < 0 && errno == EINTR);
    if (moved < 0)
        m_whyNotWritten = std::strerror(errno);
    else if (static_cast<std::size_t>(moved) != size)
        m_whyNotWritten = "the system took only part of the write";
    return moved >= 0 && static_cast<std::size_t>(moved) == size;
}

bool SettingsFile::Finish() {
    // The data, and the length where it grew: the rest of the inode (its times) is
    // not worth a journal commit. EINVAL: a file system without a flush (some FUSE
    // ones) has nothing more to give.
    if (IsOpen() && ::fdatasync(m_fd) != 0 && errno != EINVAL) {
        m_whyNotWritten = std::strerror(errno);
        return false; // closed by the destructor, which removes a file this open made
    }
    m_finished = Close();
    if (!m_finished && m_whyNotWritten.empty())
        m_whyNotWritten = std::strerror(errno);
    return m_finished;
}

std::string SettingsFile::Folder() {
    return OnDisk(".", "system");
}

std::string SettingsFile::PathOf(const char* name) {
    return OnDisk(Folder(), name);
}
