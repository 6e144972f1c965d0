#include "config/SettingsFile.h"

#include <windows.h>

namespace {

unsigned g_busyRefusals = 0;

void CountIfBusy() {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        ++g_busyRefusals;
}

} // namespace

SettingsFile::SettingsFile(const char* name, Mode mode)
    : m_path(std::string(".\\system\\") + name), m_handle(INVALID_HANDLE_VALUE) {
    // Unshared: a game holding the file open makes us fail instead of racing it.
    if (mode == Mode::Read) {
        m_handle = CreateFileA(m_path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    } else {
        m_handle = CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        // OPEN_ALWAYS tells an existing file by this code, set even on success.
        m_created = IsOpen() && GetLastError() != ERROR_ALREADY_EXISTS;
    }
    if (!IsOpen())
        CountIfBusy();
}

SettingsFile::~SettingsFile() {
    Close();
    if (m_created && !m_finished)
        DeleteFileA(m_path.c_str());
}

bool SettingsFile::Close() {
    if (!IsOpen())
        return false;
    const bool closed = CloseHandle(m_handle) != 0;
    m_handle = INVALID_HANDLE_VALUE;
    return closed;
}

bool SettingsFile::IsOpen() const {
    return m_handle != INVALID_HANDLE_VALUE;
}

bool SettingsFile::ReadExactly(void* buffer, std::size_t size) {
    DWORD moved = 0;
    return ReadFile(m_handle, buffer, static_cast<DWORD>(size), &moved, nullptr) && moved == size;
}

bool SettingsFile::WriteExactly(const void* buffer, std::size_t size) {
    DWORD moved = 0;
    return WriteFile(m_handle, buffer, static_cast<DWORD>(size), &moved, nullptr) && moved == size;
}

bool SettingsFile::Finish() {
    m_finished = Close();
    return m_finished;
}

unsigned SettingsFile::BusyRefusals() {
    return g_busyRefusals;
}
