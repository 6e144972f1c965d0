#include "config/SettingsFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

SettingsFile::SettingsFile(const char* name, Mode mode) : m_fd(-1) {
    const std::string path = std::string("system/") + name;
    // Never O_TRUNC: bytes past the format's length belong to whoever put them there.
    const int flags = mode == Mode::Read ? O_RDONLY : (O_WRONLY | O_CREAT);
    do {
        m_fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    } while (m_fd < 0 && errno == EINTR);
}

SettingsFile::~SettingsFile() {
    if (IsOpen())
        ::close(m_fd);
}

bool SettingsFile::IsOpen() const { return m_fd >= 0; }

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
