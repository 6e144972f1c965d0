#include "config/SettingsFile.h"

#include <windows.h>

#include "config/SignalHold.h"
#include "config/Win32Error.h"

namespace {

bool IsBusy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Unshared: a game holding the file open makes us fail instead of racing it.
// DELETE lets a failed first save remove the very file its open made: through a
// dangling symbolic link that is the link's target, not the link, which a delete by
// name would hit. Where DELETE is refused, the file is opened without it.
HANDLE OpenForWriting(const std::string& path, DWORD disposition) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return file;
}

unsigned long long FileId(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// Whether `path` still leads to the file `made` describes: another program may have
// put its own file under the name since, which is not ours to remove.
bool IsStillNamed(const std::string& path, unsigned long long volume, unsigned long long id) {
    HANDLE named =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool same = GetFileInformationByHandle(named, &info) &&
                      info.dwVolumeSerialNumber == volume && FileId(info) == id;
    CloseHandle(named);
    return same;
}

} // namespace

SettingsFile::SettingsFile(const char* name, Mode mode)
    : m_path(".\\system\\" + std::string(name)), m_handle(INVALID_HANDLE_VALUE) {
    if (mode == Mode::Read) {
        m_handle = CreateFileA(m_path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    } else {
        m_signals = std::make_unique<SignalHold>();
        // What OPEN_ALWAYS does, in steps that tell whether this open made the file:
        // Wine answers "already exists" for the target it makes through a dangling
        // link, which CREATE_NEW (an exclusive create) refuses to follow.
        m_handle = OpenForWriting(m_path, OPEN_EXISTING);
        if (!IsOpen() && GetLastError() == ERROR_FILE_NOT_FOUND) {
            m_handle = OpenForWriting(m_path, CREATE_NEW);
            if (!IsOpen() && GetLastError() == ERROR_FILE_EXISTS)
                m_handle = OpenForWriting(m_path, OPEN_ALWAYS);
            m_created = IsOpen();
            BY_HANDLE_FILE_INFORMATION made;
            if (m_created && GetFileInformationByHandle(m_handle, &made)) {
                m_madeOn = made.dwVolumeSerialNumber;
                m_madeId = FileId(made);
            }
        }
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
    m_busy = !IsOpen() && !notAFile && IsBusy(error);
    if (mode == Mode::Write && !IsOpen() && !m_busy)
        m_whyNotWritten = notAFile ? "not a regular file" : Win32ErrorInWords(error);
    if (mode == Mode::Read) {
        if (notAFile)
            m_whyUnreadable = "not a regular file";
        else if (!IsOpen() && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
                 !m_busy)
            m_whyUnreadable = Win32ErrorInWords(error);
        m_lacked = !IsOpen() && (error == ERROR_TOO_MANY_OPEN_FILES ||
                                 error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY);
    }
}

SettingsFile::~SettingsFile() {
    if (m_created && !m_finished && IsOpen()) {
        FILE_DISPOSITION_INFO disposition = {TRUE};
        if (SetFileInformationByHandle(m_handle, FileDispositionInfo, &disposition,
                                       sizeof disposition))
            m_created = false; // gone with the close below
    }
    Close();
    if (m_created && !m_finished && IsStillNamed(m_path, m_madeOn, m_madeId))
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
        m_whyUnreadable = Win32ErrorInWords(GetLastError());
        return false;
    }
    return moved == size;
}

bool SettingsFile::ReadPrefix(std::string& bytes, std::size_t limit) {
    bytes.assign(limit, '\0');
    std::size_t have = 0;
    bool read = SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
    while (read && have < limit) {
        DWORD moved = 0;
        read = ReadFile(m_handle, &bytes[have], static_cast<DWORD>(limit - have), &moved, nullptr);
        if (!read || moved == 0)
            break;
        have += moved;
    }
    if (!read)
        m_whyUnreadable = Win32ErrorInWords(GetLastError());
    bytes.resize(have);
    return SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER && read;
}

bool SettingsFile::WriteExactly(const void* buffer, std::size_t size) {
    DWORD moved = 0;
    if (!WriteFile(m_handle, buffer, static_cast<DWORD>(size), &moved, nullptr)) {
        m_whyNotWritten = Win32ErrorInWords(GetLastError());
        return false;
    }
    if (moved != size)
        m_whyNotWritten = "the system took only part of the write";
    return moved == size;
}

bool SettingsFile::Finish() {
    if (IsOpen() && !FlushFileBuffers(m_handle) && GetLastError() != ERROR_INVALID_FUNCTION) {
        m_whyNotWritten = Win32ErrorInWords(GetLastError());
        return false; // closed by the destructor, which removes a file this open made
    }
    m_finished = Close();
    if (!m_finished && m_whyNotWritten.empty())
        m_whyNotWritten = Win32ErrorInWords(GetLastError());
    return m_finished;
}

std::string SettingsFile::Folder() {
    return "system"; // Windows finds it whatever its case
}

std::string SettingsFile::PathOf(const char* name) {
    return Folder() + "/" + name;
}
