#pragma once
// Before a save writes either settings file: whether each write can finish. A
// file-size limit below a format's length, or a disk with no room for a file that
// grows or is new, would cut a write short after the other file was written, and
// leave one file new and the other old (or a half file the game refuses). Asked with
// both files open and neither written, so a refusal leaves both as they were (a file
// the open made is removed again). What it cannot foresee, an I/O error half way,
// can still cut a save short.

#include <cstddef>
#include <string>

class SettingsFile;

// One file a save is about to write: `length` bytes from offset 0 of the open `file`.
// RoomToWrite sets `refused`, and `why` in words, for a file whose write could not
// finish.
struct WriteRoomAsk {
    WriteRoomAsk(SettingsFile& file, std::size_t length) : file(file), length(length) {}

    SettingsFile& file;
    std::size_t length;
    bool refused = false;
    std::string why;
};

// Whether every write of `asks` can finish, each after the others: the file-size
// limit allows each, and the blocks the shorter files lack are there for all of them
// together (reserved now, past each file's end, so that its size and bytes stay until
// the write). Room for each file alone is not enough: the first write would take what
// the second needed. True where the system cannot tell: the write then says.
bool RoomToWrite(WriteRoomAsk* asks, std::size_t count);
