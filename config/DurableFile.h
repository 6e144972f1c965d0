#pragma once
// Small files written so that a power cut leaves either the old file or the whole new
// one, and a folder's names made durable: what the pending record of a save needs
// (CPendingPair). One side for POSIX (fsync), one for Win32 (FlushFileBuffers, which
// Wine turns into fsync). Paths are relative to the current directory.

#include <cstddef>
#include <string>

namespace durable_file {

enum class ReadResult {
    Missing,  // nothing has the name
    Read,     // `bytes` holds the file, or its first `limit` + 1 bytes
    NotAFile, // a folder, link, FIFO or device: never followed nor read
    Failed,   // the system refused: `why`
    NoRoom,   // out of descriptors or memory: `why`; nothing known of the file
};

// The regular file at `path`, never through a link, up to `limit` + 1 bytes so that
// a longer file shows as longer.
ReadResult ReadSmall(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& why);

// Puts `size` bytes at `path` whole or not at all: written under a name of its own
// beside it, flushed, renamed over whatever `path` was (a link is replaced, not
// followed), and the folder flushed. False with `why`; nothing is then left under
// the other name.
bool Replace(const std::string& path, const void* bytes, std::size_t size, std::string& why);

// Removes `path` (a link itself, not its target) and flushes the folder. True when
// nothing has the name afterwards.
bool Remove(const std::string& path, std::string& why);

// Flushes the names in `folder`: a file made or renamed there survives a power cut.
bool FlushFolder(const std::string& folder, std::string& why);

} // namespace durable_file
