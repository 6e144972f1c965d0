#include "config/DurableFile.h"

#include <windows.h>

#include "config/Win32Error.h"

namespace durable_file {
ReadResult ReadSmall(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& why) {
    bytes.clear();
    // The link itself, if the name is one: it is turned away below, never followed.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return ReadResult::Missing;
        why = Win32ErrorInWords(error);
        return error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NOT_ENOUGH_MEMORY ||
                       error == ERROR_OUTOFMEMORY
                   ? ReadResult::NoRoom
                   : ReadResult::Failed;
    }
    ReadResult result = ReadResult::Read;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        why = "not a regular file";
        result = ReadResult::NotAFile;
    } else if (!GetFileInformationByHandle(file, &info)) {
        why = Win32ErrorInWords(GetLastError());
        result = ReadResult::Failed;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        why = "a folder";
        result = ReadResult::NotAFile;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        why = "a symbolic link";
        result = ReadResult::NotAFile;
    } else {
        bytes.resize(limit + 1);
        std::size_t have = 0;
        while (have < bytes.size()) {
            DWORD moved = 0;
            if (!ReadFile(file, &bytes[have], static_cast<DWORD>(bytes.size() - have), &moved,
                          nullptr)) {
                why = Win32ErrorInWords(GetLastError());
                result = ReadResult::Failed;
                break;
            }
            if (moved == 0)
                break;
            have += moved;
        }
        bytes.resize(have);
    }
    CloseHandle(file);
    return result;
}

InPlaceFile::~InPlaceFile() {
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
}

bool InPlaceFile::Open(const std::string& path, std::string& why) {
    m_path = path;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = path + " is a folder";
        return false;
    }
    return true;
}

// Windows has no open that refuses a link, and Wine shows a Unix link as a plain file:
// the first Put writes a file of its own and renames it over the name, which replaces
// whatever was there (a link, a name shared with another file) and is never written
// through. Later Puts write through the handle kept from that file.
bool InPlaceFile::Put(const void* bytes, std::size_t size, bool flush, std::string& why) {
    const bool first = m_handle == INVALID_HANDLE_VALUE;
    const std::string fresh = m_path + ".new";
    // A first Put that fails leaves neither the fresh file nor its handle.
    const auto abandon = [this, &fresh] {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        DeleteFileA(fresh.c_str());
    };
    if (first) {
        DeleteFileA(fresh.c_str()); // a run killed in its Put leaves it
        m_handle = CreateFileA(fresh.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE) {
            why = fresh + ": " + Win32ErrorInWords(GetLastError());
            return false;
        }
    }
    DWORD moved = 0;
    LARGE_INTEGER length;
    const bool written =
        SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
        WriteFile(m_handle, bytes, static_cast<DWORD>(size), &moved, nullptr) && moved == size &&
        (!GetFileSizeEx(m_handle, &length) || length.QuadPart <= static_cast<LONGLONG>(size) ||
         SetEndOfFile(m_handle)) &&
        (!flush || FlushFileBuffers(m_handle) || GetLastError() == ERROR_INVALID_FUNCTION);
    if (!written) {
        why = (first ? fresh : m_path) + ": " +
              (moved != 0 && moved != size ? std::string("the system took only part of the write")
                                           : Win32ErrorInWords(GetLastError()));
        if (first)
            abandon();
        return false;
    }
    if (!first)
        return true;
    if (!MoveFileExA(fresh.c_str(), m_path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | (flush ? MOVEFILE_WRITE_THROUGH : 0))) {
        why = m_path + ": " + Win32ErrorInWords(GetLastError());
        abandon();
        return false;
    }
    if (!flush)
        return true;
    const std::size_t slash = m_path.find_last_of("/\\");
    return FlushFolder(slash == std::string::npos ? "." : m_path.substr(0, slash), why);
}

bool FlushFolder(const std::string& folder, std::string& why) {
    // NTFS keeps its names in its own journal; where the folder is a Unix one (Wine),
    // the flush of a folder handle is the folder's fsync.
    HANDLE handle = CreateFileA(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED)
            return true; // not ours to flush: the files' own flushes are all there is to give
        why = folder + ": " + Win32ErrorInWords(error);
        return false;
    }
    bool flushed = FlushFileBuffers(handle) != 0;
    const DWORD error = GetLastError();
    CloseHandle(handle);
    // A file system that has no flush for folders keeps its names by itself.
    if (!flushed && (error == ERROR_INVALID_FUNCTION || error == ERROR_ACCESS_DENIED ||
                     error == ERROR_INVALID_PARAMETER))
        flushed = true;
    if (!flushed)
        why = folder + ": " + Win32ErrorInWords(error);
    return flushed;
}

} // namespace durable_file
