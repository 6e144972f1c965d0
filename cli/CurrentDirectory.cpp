#include "cli/CurrentDirectory.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace qvcli {

namespace {

std::string ReasonFor(const std::error_code& ec) {
    if (ec == std::errc::no_such_file_or_directory)
        return "no such folder";
    if (ec == std::errc::not_a_directory)
        return "not a folder";
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "no permission to enter it";
    if (ec == std::errc::filename_too_long)
        return "the path is too long";
    if (ec == std::errc::too_many_symbolic_link_levels)
        return "too many symbolic links";
    return ec.message();
}

} // namespace

#ifdef _WIN32

bool CCurrentDirectory::Enter(const std::string& folder, std::string& reason) {
    std::error_code ec;
    const fs::path previous = fs::current_path(ec);
    if (!ec)
        m_previous = previous.wstring();
    const fs::path target = fs::u8path(folder);
    fs::current_path(target, ec);
    if (ec) {
        // The C library maps some Windows errors to nothing useful ("invalid
        // argument" for a file): what is at the path says more.
        std::error_code statusError;
        const fs::file_status status = fs::status(target, statusError);
        // Windows takes a current folder of MAX_PATH less two characters at most,
        // and says "invalid argument" for a longer one.
        constexpr std::size_t kLongestCurrentFolder = 258;
        if (fs::absolute(target, statusError).wstring().size() > kLongestCurrentFolder)
            reason = ReasonFor(std::make_error_code(std::errc::filename_too_long));
        else if (fs::exists(status) && !fs::is_directory(status))
            reason = "not a folder";
        else if (!fs::exists(status) && !statusError)
            reason = "no such folder";
        else
            reason = ReasonFor(ec);
        return false;
    }
    m_moved = true;
    return true;
}

CCurrentDirectory::~CCurrentDirectory() {
    std::error_code ec;
    if (m_moved && !m_previous.empty())
        fs::current_path(fs::path(m_previous), ec);
}

#else

bool CCurrentDirectory::Enter(const std::string& folder, std::string& reason) {
    // O_PATH needs no permission on the folder and survives its deletion.
#ifdef O_PATH
    m_previous = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    m_previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    if (::chdir(folder.c_str()) != 0) {
        reason = ReasonFor(std::error_code(errno, std::generic_category()));
        return false;
    }
    m_moved = true;
    return true;
}

CCurrentDirectory::~CCurrentDirectory() {
    if (m_moved && m_previous >= 0 && ::fchdir(m_previous) != 0) {
        // Nowhere to go back to: the game folder stays current, which harms no one.
    }
    if (m_previous >= 0)
        ::close(m_previous);
}

#endif

} // namespace qvcli
