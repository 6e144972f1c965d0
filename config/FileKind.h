#pragma once
// What a file that is not a regular file is, in words for a one-line message: "a
// folder", "a FIFO" ... POSIX side only: Windows says it through its error codes.

#ifndef _WIN32
#include <sys/types.h>

// `mode` as stat() or lstat() give it.
const char* FileKindOf(mode_t mode);
#endif
