#include "config/DurableFile.h"

#include <windows.h>

#include "config/Win32Error.h"

namespace durable_file {
namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

class Handle {
  public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    bool Close() {
        if (!IsOpen())
            return true;
        const bool closed = CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE m_handle;
};

} // namespace

ReadResult ReadSmall(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& why) {
    bytes.clear();
    // The link itself, if the name is one: it is turned away below, never followed.
    Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.IsOpen()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return ReadResult::Missing;
        why = Win32ErrorInWords(error);
        return error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NOT_ENOUGH_MEMORY ||
                       error == ERROR_OUTOFMEMORY
                   ? ReadResult::NoRoom
                   : ReadResult::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        why = "not a regular file";
        return ReadResult::NotAFile;
    }
    if (!GetFileInformationByHandle(file.Get(), &info)) {
        why = Win32ErrorInWords(GetLastError());
        return ReadResult::Failed;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        why = "a folder";
        return ReadResult::NotAFile;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        why = "a symbolic link";
        return ReadResult::NotAFile;
    }
    bytes.resize(limit + 1);
    std::size_t have = 0;
    while (have < bytes.size()) {
        DWORD moved = 0;
        if (!ReadFile(file.Get(), &bytes[have], static_cast<DWORD>(bytes.size() - have), &moved,
                      nullptr)) {
            why = Win32ErrorInWords(GetLastError());
            return ReadResult::Failed;
        }
        if (moved == 0)
            break;
        have += moved;
    }
    bytes.resize(have);
    return ReadResult::Read;
}

bool Replace(const std::string& path, const void* bytes, std::size_t size, std::string& why) {
    const std::string fresh = path + ".new";
    // A run killed in its own Replace leaves this name; whatever it is, it is ours.
    if (!DeleteFileA(fresh.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        why = fresh + ": " + Win32ErrorInWords(GetLastError());
        return false;
    }
    Handle file(CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        why = fresh + ": " + Win32ErrorInWords(GetLastError());
        return false;
    }
    DWORD moved = 0;
    bool written = WriteFile(file.Get(), bytes, static_cast<DWORD>(size), &moved, nullptr) &&
                   moved == size && FlushFileBuffers(file.Get());
    DWORD error = written ? ERROR_SUCCESS : GetLastError();
    if (!file.Close() && written) {
        written = false;
        error = GetLastError();
    }
    if (!written) {
        why = fresh + ": " +
              (error == ERROR_SUCCESS ? "the system took only part of the write"
                                      : Win32ErrorInWords(error));
        DeleteFileA(fresh.c_str());
        return false;
    }
    if (!MoveFileExA(fresh.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        why = path + ": " + Win32ErrorInWords(GetLastError());
        DeleteFileA(fresh.c_str());
        return false;
    }
    return FlushFolder(FolderOf(path), why);
}

bool Remove(const std::string& path, std::string& why) {
    if (!DeleteFileA(path.c_str())) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            why = path + ": " + Win32ErrorInWords(error);
            return false;
        }
    }
    return FlushFolder(FolderOf(path), why);
}

bool FlushFolder(const std::string& folder, std::string& why) {
    // NTFS keeps its names in its own journal; where the folder is a Unix one (Wine),
    // the flush of a folder handle is the folder's fsync.
    Handle handle(CreateFileA(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.IsOpen()) {
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED)
            return true; // no flush to be had; the names went through MOVEFILE_WRITE_THROUGH
        why = folder + ": " + Win32ErrorInWords(error);
        return false;
    }
    if (!FlushFileBuffers(handle.Get())) {
        const DWORD error = GetLastError();
        // A folder Windows will not flush (ERROR_INVALID_FUNCTION, access denied on
        // some file systems) has nothing of ours waiting in a cache we can reach.
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_ACCESS_DENIED &&
            error != ERROR_INVALID_PARAMETER) {
            why = folder + ": " + Win32ErrorInWords(error);
            return false;
        }
    }
    return true;
}

} // namespace durable_file
