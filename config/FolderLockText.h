#pragma once
// The lock's one-line reasons, shared by its POSIX and Win32 sides so that both
// builds say the same. A reader's lines never say "nothing written": it writes
// nothing anyway.

#include <string>

#include "config/FolderLock.h"

namespace folder_lock_text {

std::string Path();
std::string Busy(CFolderLock::Use use);
// `what`: "a symbolic link", "a FIFO", "a folder" ...
std::string NotAFile(CFolderLock::Use use, const std::string& what);
// A lock file that is there but cannot be opened: one of an older version, made
// with its maker's umask, or one of another user's.
std::string CannotOpen(CFolderLock::Use use, const std::string& why);
std::string CannotMake(CFolderLock::Use use, const std::string& why);
std::string CannotLock(CFolderLock::Use use, const std::string& why);

} // namespace folder_lock_text
