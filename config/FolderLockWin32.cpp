#include "config/FolderLock.h"

#include <windows.h>

#include <string>
#include <utility>

#include "config/FolderLockText.h"
#include "config/SettingsFile.h"
#include "config/Win32Error.h"

namespace lines = folder_lock_text;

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

// The file a handle is on, as the system tells files apart.
bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    return GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

bool CannotWriteHere(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

} // namespace

bool CFolderLock::StillNamed() const {
    if (!m_file)
        return m_held;
    // No access asked for: only what the file is.
    const HANDLE named = OpenLockFile(lines::Path(), 0, OPEN_EXISTING);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    const bool same = SameFile(named, m_file);
    CloseHandle(named);
    return same;
}

bool CFolderLock::OpenFile(Use use, std::string& reason) {
    const std::string path = lines::Path();
    const auto refuse = [&](Trouble trouble, std::string line) {
        reason = std::move(line);
        m_trouble = trouble;
        return false;
    };
    const char kSpecial[] = "a FIFO, a device or a link to one";
    HANDLE file = INVALID_HANDLE_VALUE;
    // The file is opened if it is there, else made. CREATE_NEW never follows a
    // dangling link (under Wine it is an exclusive create), so nothing is made
    // outside the system folder; a name that is neither there nor free is one.
    for (int round = 0; round < 4 && file == INVALID_HANDLE_VALUE; ++round) {
        file = OpenLockFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
        if (file != INVALID_HANDLE_VALUE)
            break;
        DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND)
            return refuse(Trouble::NoFolder, lines::CannotLock(use, Win32ErrorInWords(error)));
        if (error == ERROR_FILE_NOT_FOUND) {
            file = OpenLockFile(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
            if (file != INVALID_HANDLE_VALUE)
                break;
            error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            // A folder nobody can write in, or one without room for a new file,
            // has nothing to guard: no writer can hold a lock file that cannot be
            // made either.
            if (use == Use::Read && (CannotWriteHere(error) || error == ERROR_DISK_FULL ||
                                     error == ERROR_HANDLE_DISK_FULL)) {
                m_held = true;
                m_use = use;
                m_trouble = Trouble::CannotMake;
                return true;
            }
            return refuse(error == ERROR_PATH_NOT_FOUND ? Trouble::NoFolder : Trouble::CannotMake,
                          lines::CannotMake(use, Win32ErrorInWords(error)));
        }
        if (error == ERROR_ACCESS_DENIED && IsFolder(path))
            return refuse(Trouble::Folder, lines::NotAFile(use, "a folder"));
        if (CannotWriteHere(error)) {
            // Not ours to write: a reader's shared lock needs only read access.
            if (use == Use::Read)
                file = OpenLockFile(path, GENERIC_READ, OPEN_EXISTING);
            if (file != INVALID_HANDLE_VALUE)
                break;
            return refuse(error == ERROR_WRITE_PROTECT ? Trouble::CannotMake : Trouble::NotOurs,
                          lines::CannotOpen(use, Win32ErrorInWords(error)));
        }
        if (error == ERROR_INVALID_FUNCTION) {
            // What Wine answers for a FIFO or a device behind the name.
            return refuse(Trouble::Special, lines::NotAFile(use, kSpecial));
        }
        return refuse(Trouble::Other, lines::CannotLock(use, Win32ErrorInWords(error)));
    }
    if (file == INVALID_HANDLE_VALUE)
        return refuse(Trouble::Link, lines::NotAFile(use, "a link that leads nowhere"));
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return refuse(Trouble::Special, lines::NotAFile(use, kSpecial));
    }
    if (CameThroughALink(file)) {
        CloseHandle(file);
        return refuse(Trouble::Link, lines::NotAFile(use, "a symbolic link"));
    }
    m_file = file;
    return true;
}

bool CFolderLock::TryLock(Use use, bool& busy, std::string& reason) {
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (use == Use::Write ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    OVERLAPPED range = {}; // byte 0, one byte long
    if (LockFileEx(m_file, flags, 0, 1, 0, &range))
        return true;
    const DWORD error = GetLastError();
    busy = error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION;
    if (!busy)
        reason = lines::CannotLock(use, Win32ErrorInWords(error));
    return false;
}

void CFolderLock::Release() {
    // Closing the handle lets go of the lock.
    if (m_file)
        CloseHandle(m_file);
    m_file = nullptr;
    m_held = false;
}
