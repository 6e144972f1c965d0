#include "cli/FolderLock.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace qvcli {

namespace {

const char kBusy[] =
    "another quorvel-cfg run kept this game folder busy for too long; nothing written, try again";

} // namespace

#ifdef _WIN32

namespace {

// The full, long, upper-cased path of `system`: every spelling of one folder
// (relative, short 8.3 names, another case) gives the same text.
std::wstring NormalisedSystemPath() {
    std::vector<wchar_t> full(MAX_PATH);
    DWORD length =
        GetFullPathNameW(L"system", static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length + 1);
        length = GetFullPathNameW(L"system", static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    std::wstring path(full.data(), length);
    std::vector<wchar_t> longer(path.size() + MAX_PATH);
    const DWORD longLength =
        GetLongPathNameW(path.c_str(), longer.data(), static_cast<DWORD>(longer.size()));
    if (longLength > 0 && longLength < longer.size())
        path.assign(longer.data(), longLength);
    if (!path.empty()) {
        std::vector<wchar_t> upper(path.size() * 2 + 1);
        const int upperLength = LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, path.c_str(),
                                             static_cast<int>(path.size()), upper.data(),
                                             static_cast<int>(upper.size()));
        if (upperLength > 0)
            path.assign(upper.data(), static_cast<std::size_t>(upperLength));
    }
    return path;
}

// Object names may not hold backslashes and are limited in length, so the path
// goes in as a hash (64-bit FNV-1a over the UTF-16 units).
std::wstring MutexName(const std::wstring& path) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (wchar_t unit : path) {
        hash ^= static_cast<std::uint16_t>(unit);
        hash *= 0x100000001b3ull;
    }
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\quorvel-cfg-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

bool CFolderLock::Acquire(Use, const CPatience& patience, std::string& reason) {
    m_mutex = CreateMutexW(nullptr, FALSE, MutexName(NormalisedSystemPath()).c_str());
    if (!m_mutex) {
        reason = "cannot make the lock of this game folder (Windows error " +
                 std::to_string(GetLastError()) + ")";
        return false;
    }
    for (;;) {
        // Abandoned: a run died holding it. Its writes are as far as they got;
        // the next run simply goes on.
        const DWORD waited = WaitForSingleObject(m_mutex, 0);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            m_owned = true;
            return true;
        }
        if (waited != WAIT_TIMEOUT || !patience.WaitAMoment()) {
            reason = kBusy;
            return false;
        }
    }
}

CFolderLock::~CFolderLock() {
    if (m_owned)
        ReleaseMutex(m_mutex);
    if (m_mutex)
        CloseHandle(m_mutex);
}

#else

bool CFolderLock::Acquire(Use use, const CPatience& patience, std::string& reason) {
    do {
        m_fd = ::open("system", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        reason = std::string("cannot lock the system folder: ") + std::strerror(errno);
        return false;
    }
    const int operation = (use == Use::Write ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (;;) {
        if (::flock(m_fd, operation) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            reason = std::string("cannot lock the system folder: ") + std::strerror(errno);
            return false;
        }
        if (!patience.WaitAMoment()) {
            reason = kBusy;
            return false;
        }
    }
}

CFolderLock::~CFolderLock() {
    // Closing the descriptor lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

#endif

} // namespace qvcli
