#pragma once
// Small files beside the settings files whose writes survive a power cut: what the
// record of a save needs (CPendingPair). One side for POSIX (fdatasync), one for
// Win32 (FlushFileBuffers, which Wine turns into fsync). Paths are relative to the
// current directory.

#include <cstddef>
#include <string>

namespace durable_file {

enum class ReadResult {
    Missing,  // nothing has the name
    Read,     // `bytes` holds the file, or its first `limit` + 1 bytes
    NotAFile, // a folder, link, FIFO or device: never followed nor read; `why` says which
    Failed,   // the system refused: `why`
    NoRoom,   // out of descriptors or memory: `why`; nothing known of the file
};

// The regular file at `path`, never through a link, up to `limit` + 1 bytes so that
// a longer file shows as longer.
ReadResult ReadSmall(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& why);

// A small file that stays once made and is rewritten whole, flushed each time. On
// POSIX it is rewritten in place: no name is made or removed after the first time, so
// a flush is the data's alone, with no commit of the folder's journal on every save.
// On Windows the first write is a fresh file renamed over the name (see Put).
class InPlaceFile {
  public:
    InPlaceFile() = default;
    ~InPlaceFile();
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    // Readies `path` for Put, made when missing (the folder then flushed, so the name
    // survives a power cut). Never written through: a link, FIFO or device under the
    // name, or a file that has other names, is replaced by a file of its own. A folder
    // there refuses. False with `why`.
    bool Open(const std::string& path, std::string& why);
    // `size` bytes from offset 0, the file cut to that length; with `flush`, on the
    // disk when this returns.
    bool Put(const void* bytes, std::size_t size, bool flush, std::string& why);

  private:
    std::string m_path;
#ifdef _WIN32
    void* m_handle = reinterpret_cast<void*>(-1);
#else
    int m_fd = -1;
#endif
};

// Flushes the names in `folder`: a file made there survives a power cut.
bool FlushFolder(const std::string& folder, std::string& why);

} // namespace durable_file
