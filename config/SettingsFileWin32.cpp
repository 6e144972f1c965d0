#include "config/SettingsFile.h"

#include <windows.h>

#include <map>

#include "config/SignalHold.h"

namespace {

unsigned g_busyRefusals = 0;
std::map<std::string, std::string> g_unreadable; // by file name

bool IsBusy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

std::string InWords(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    default:
        return "Windows error " + std::to_string(error);
    }
}

} // namespace

SettingsFile::SettingsFile(const char* name, Mode mode)
    : m_name(name), m_path(".\\system\\" + m_name), m_handle(INVALID_HANDLE_VALUE) {
    if (mode == Mode::Write)
        m_signals = std::make_unique<SignalHold>();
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
    const DWORD error = GetLastError();
    bool notAFile = false;
    if (IsOpen() && GetFileType(m_handle) != FILE_TYPE_DISK) {
        // A device or pipe behind the name; never created by this open.
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        m_created = false;
        notAFile = true;
    } else if (!IsOpen() && error == ERROR_ACCESS_DENIED) {
        // A folder of that name refuses the open in the same words as a file
        // without permission.
        const DWORD attributes = GetFileAttributesA(m_path.c_str());
        notAFile = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    if (!IsOpen() && !notAFile && IsBusy(error))
        ++g_busyRefusals;
    if (mode == Mode::Read) {
        std::string& why = g_unreadable[m_name];
        why.clear();
        if (notAFile)
            why = "not a regular file";
        else if (!IsOpen() && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
                 !IsBusy(error))
            why = InWords(error);
    }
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
    if (!ReadFile(m_handle, buffer, static_cast<DWORD>(size), &moved, nullptr)) {
        g_unreadable[m_name] = InWords(GetLastError());
        return false;
    }
    return moved == size;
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

std::string SettingsFile::WhyUnreadable(const char* name) {
    const auto found = g_unreadable.find(name);
    return found == g_unreadable.end() ? std::string() : found->second;
}

std::string SettingsFile::Folder() {
    return "system"; // Windows finds it whatever its case
}
