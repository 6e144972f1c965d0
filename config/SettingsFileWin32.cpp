#include "config/SettingsFile.h"

#include <windows.h>

#include <string>

SettingsFile::SettingsFile(const char* name, Mode mode) : m_handle(INVALID_HANDLE_VALUE) {
    const std::string path = std::string(".\\system\\") + name;
    // Unshared: a game holding the file open makes us fail instead of racing it.
    if (mode == Mode::Read)
        m_handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    else
        m_handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
}

SettingsFile::~SettingsFile() {
    if (IsOpen())
        CloseHandle(m_handle);
}

bool SettingsFile::IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

bool SettingsFile::ReadExactly(void* buffer, std::size_t size) {
    DWORD moved = 0;
    return ReadFile(m_handle, buffer, static_cast<DWORD>(size), &moved, nullptr) && moved == size;
}

bool SettingsFile::WriteExactly(const void* buffer, std::size_t size) {
    DWORD moved = 0;
    return WriteFile(m_handle, buffer, static_cast<DWORD>(size), &moved, nullptr) && moved == size;
}
