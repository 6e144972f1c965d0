/*
 * Maps a stat mode to a short noun phrase for a message, and any type not tested here, a zero mode
 * included, falls to "a special file".
 */
#include "config/FileKind.h"

#include <sys/stat.h>

const char* FileKindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "a special file";
}
