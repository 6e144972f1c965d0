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

// Whether a write of `length` bytes from offset 0 of the open `file` can finish:
// the file-size limit allows it, and the blocks a shorter file lacks are there
// (reserved now, past its end, so that its size and bytes stay until the write).
// True where the system cannot tell: the write then says. When false, `why` says
// which in words.
bool RoomToWrite(SettingsFile& file, std::size_t length, std::string& why);
