#include "config/FolderLock.h"

#include <windows.h>

#include <string>

#include "config/FolderLockText.h"
#include "config/Patience.h"
#include "config/SettingsFile.h"
#include "config/Win32Error.h"

namespace text = folder_lock_text;

namespace {

HANDLE OpenLockFile(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FinalPath(HANDLE handle) {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleW(handle, path, MAX_PATH * 4, 0);
    return length > 0 && length < MAX_PATH * 4 ? std::wstring(path, length) : std::wstring();
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether the open went through a symbolic link: what the handle is, as the system
// resolves it, is not the lock file's own name in the system folder. Windows has no
// open that refuses a link to a file, so the open is checked afterwards.
bool CameThroughALink(HANDLE file) {
    const HANDLE folder = CreateFileA(SettingsFile::Folder().c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    const std::wstring folderPath = FinalPath(folder);
    CloseHandle(folder);
    const std::wstring filePath = FinalPath(file);
    if (folderPath.empty() || filePath.empty())
        return false; // cannot tell: the open stands
    const std::size_t slash = filePath.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return true;
    const std::wstring name = filePath.substr(slash + 1);
    const std::string lockName = CFolderLock::kFileName;
    const std::wstring expected(lockName.begin(), lockName.end()); // ASCII
    return !SameIgnoringCase(filePath.substr(0, slash), folderPath) ||
           !SameIgnoringCase(name, expected);
}

bool CannotWriteHere(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

} // namespace

bool CFolderLock::Acquire(Use use, const CPatience& patience, std::string& reason) {
    Release();
    m_timedOut = false;
    const std::string path = text::Path();
    HANDLE file = INVALID_HANDLE_VALUE;
    // The file is opened if it is there, else made. CREATE_NEW never follows a
    // dangling link (under Wine it is an exclusive create), so nothing is made
    // outside the system folder; a name that is neither there nor free is one.
    for (int round = 0; round < 4 && file == INVALID_HANDLE_VALUE; ++round) {
        file = OpenLockFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
        if (file != INVALID_HANDLE_VALUE)
            break;
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            file = OpenLockFile(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
            if (file != INVALID_HANDLE_VALUE)
                break;
            error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            if (use == Use::Read && CannotWriteHere(error)) {
                m_held = true; // a folder nobody can write in has nothing to guard
                m_use = use;
                return true;
            }
            reason = text::CannotMake(Win32ErrorInWords(error));
            return false;
        }
        if (error == ERROR_ACCESS_DENIED && IsFolder(path)) {
            reason = text::NotAFile(use, "a folder");
            return false;
        }
        if (CannotWriteHere(error)) {
            // Not ours to write: a reader's shared lock needs only read access.
            if (use == Use::Read)
                file = OpenLockFile(path, GENERIC_READ, OPEN_EXISTING);
            if (file != INVALID_HANDLE_VALUE)
                break;
            reason = text::CannotOpen(use, Win32ErrorInWords(error));
            return false;
        }
        if (error == ERROR_INVALID_FUNCTION) {
            // What Wine answers for a FIFO or a device behind the name.
            reason = text::NotAFile(use, "a FIFO, a device or a link to one");
            return false;
        }
        reason = text::CannotLock(use, Win32ErrorInWords(error));
        return false;
    }
    if (file == INVALID_HANDLE_VALUE) {
        reason = text::NotAFile(use, "a link that leads nowhere");
        return false;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        reason = text::NotAFile(use, "a FIFO, a device or a link to one");
        return false;
    }
    if (CameThroughALink(file)) {
        CloseHandle(file);
        reason = text::NotAFile(use, "a symbolic link");
        return false;
    }
    m_file = file;
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (use == Use::Write ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    for (;;) {
        OVERLAPPED range = {}; // byte 0, one byte long
        if (LockFileEx(file, flags, 0, 1, 0, &range)) {
            m_held = true;
            m_use = use;
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION) {
            reason = text::CannotLock(use, Win32ErrorInWords(error));
            Release();
            return false;
        }
        if (!patience.WaitAMoment()) {
            reason = text::Busy(use);
            m_timedOut = true;
            Release();
            return false;
        }
    }
}

void CFolderLock::Release() {
    // Closing the handle lets go of the lock.
    if (m_file)
        CloseHandle(m_file);
    m_file = nullptr;
    m_held = false;
}
