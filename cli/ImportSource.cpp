/*
 * Import's text comes from standard input or a named file, read through ReadBounded, which stops
 * soon after the total passes kImportLimit. The stream and descriptor readers only adapt their
 * read call to ReadBounded's callback. On Windows the file's kind is checked by path before
 * opening. Elsewhere the file is opened first and checked with fstat on the open descriptor, so
 * the check and the read concern the same file.
 */
#include "cli/ImportSource.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "config/FileKind.h"

namespace qvcli {

namespace {

const char kTooLarge[] = " is larger than 1 MiB: not an export";
const char kNotAFile[] = ", not a file: give an export's file, or - for standard input";

// Reads up to one byte past the limit through `readSome` (bytes moved, 0 at the
// end, -1 on error), so that too much input shows as too much.
template <typename ReadSome> int ReadBounded(ReadSome readSome, std::string& text) {
    std::vector<char> chunk(64 * 1024);
    text.clear();
    while (text.size() <= kImportLimit) {
        const long moved = readSome(chunk.data(), chunk.size());
        if (moved < 0)
            return -1;
        if (moved == 0)
            return 0;
        text.append(chunk.data(), static_cast<std::size_t>(moved));
    }
    return 1;
}

int ReadBoundedStream(std::istream& in, std::string& text) {
    return ReadBounded(
        [&in](char* buffer, std::size_t size) -> long {
            in.read(buffer, static_cast<std::streamsize>(size));
            // A short last read sets failbit and eofbit but not badbit, so the partial chunk
            // counts and the next call returns 0 moved bytes.
            return in.bad() ? -1 : static_cast<long>(in.gcount());
        },
        text);
}

} // namespace

bool ReadImportStream(std::istream& in, std::string& text, std::string& error) {
    const int result = ReadBoundedStream(in, text);
    if (result < 0)
        error = "cannot read standard input";
    else if (result > 0)
        error = std::string("standard input") + kTooLarge;
    // Only 0 means the whole input was read within the limit.
    return result == 0;
}

#ifdef _WIN32

bool ReadImportFile(const std::string& path, std::string& text, std::string& error) {
    const std::filesystem::path file = std::filesystem::u8path(path);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // A failed status query and a missing file both end here; ec is empty in the second case.
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot read '" + path + "': " + (ec ? ec.message() : "no such file");
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "'" + path + "' is " +
                (std::filesystem::is_directory(status) ? "a folder"
                                                       : "a device or other special file") +
                kNotAFile;
        return false;
    }
    // Binary mode passes the bytes unchanged, with no line-end conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read '" + path + "'";
        return false;
    }
    const int result = ReadBoundedStream(in, text);
    if (result < 0)
        error = "cannot read '" + path + "'";
    else if (result > 0)
        error = "'" + path + "'" + kTooLarge;
    return result == 0;
}

#else

namespace {

class CDescriptor {
  public:
    explicit CDescriptor(int fd) : m_fd(fd) {}
    ~CDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

} // namespace

bool ReadImportFile(const std::string& path, std::string& text, std::string& error) {
    // Non-blocking: opening a FIFO would otherwise wait for a writer that may
    // never come. What the descriptor is gets checked before any read.
    int opened;
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    // Owning the descriptor closes it on every return below; an open that failed holds -1 and is
    // not closed.
    const CDescriptor fd(opened);
    if (fd.Get() < 0) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    // Regular files ignore O_NONBLOCK, so the reads below behave as ordinary blocking reads.
    if (!S_ISREG(info.st_mode)) {
        error = "'" + path + "' is " + FileKindOf(info.st_mode) + kNotAFile;
        return false;
    }
    int readError = 0;
    const int result = ReadBounded(
        [&fd, &readError](char* buffer, std::size_t size) -> long {
            ssize_t moved;
            do {
                moved = ::read(fd.Get(), buffer, size);
            } while (moved < 0 && errno == EINTR);
            // errno is saved right after the read, because later calls made before the message is
            // built can change it.
            readError = moved < 0 ? errno : 0;
            return static_cast<long>(moved);
        },
        text);
    if (result < 0)
        error = "cannot read '" + path + "': " + std::strerror(readError);
    else if (result > 0)
        error = "'" + path + "'" + kTooLarge;
    return result == 0;
}

#endif

} // namespace qvcli
