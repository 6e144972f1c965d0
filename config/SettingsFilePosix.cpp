#include "config/SettingsFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int OpenRetrying(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

SettingsFile::SettingsFile(const char* name, Mode mode)
    : m_path(std::string("system/") + name), m_fd(-1) {
    if (mode == Mode::Read) {
        m_fd = OpenRetrying(m_path, O_RDONLY);
        return;
    }
    // Never O_TRUNC: bytes past the format's length belong to whoever put them
    // there. The open is split in two so that we know whether the file is ours to
    // remove if the save fails; a file that appears or goes in between is met by
    // the other half on the next round.
    for (int round = 0; round < 4 && m_fd < 0; ++round) {
        m_fd = OpenRetrying(m_path, O_WRONLY);
        if (m_fd >= 0 || errno != ENOENT)
            return;
        m_fd = OpenRetrying(m_path, O_WRONLY | O_CREAT | O_EXCL);
        m_created = m_fd >= 0;
        if (m_fd < 0 && errno != EEXIST)
            return;
    }
}

SettingsFile::~SettingsFile() {
    Close();
    if (m_created && !m_finished)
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
    return moved >= 0 && static_cast<std::size_t>(moved) == size;
}

bool SettingsFile::WriteExactly(const void* buffer, std::size_t size) {
    ssize_t moved;
    do {
        moved = ::write(m_fd, buffer, size);
    } while (moved < 0 && errno == EINTR);
    return moved >= 0 && static_cast<std::size_t>(moved) == size;
}

bool SettingsFile::Finish() {
    m_finished = Close();
    return m_finished;
}

unsigned SettingsFile::BusyRefusals() {
    return 0;
}
