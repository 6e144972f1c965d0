#pragma once
// One run at a time on a game folder: set, reset and import each read the record,
// change it and write both files, and two of them interleaved would lose one's
// change. The lock is taken once the game folder is the current directory and
// held until both files are written (or read, for the commands that only read).
//
// POSIX: an advisory flock() on the folder's `system` directory itself, so no
// file is ever created in the game's folder; readers share it, writers hold it
// alone. Windows: a named mutex whose name comes from the full path of `system`
// (case-insensitive, as the file system is). The two are different means: a
// native run and a run of the Windows program under Wine do not see each other's
// lock.

#include <string>

#include "cli/Patience.h"

namespace qvcli {

class CFolderLock {
  public:
    enum class Use { Read, Write };

    CFolderLock() = default;
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Waits for the lock as long as `patience` allows. False with a one-line
    // reason when it did not come.
    bool Acquire(Use use, const CPatience& patience, std::string& reason);

  private:
#ifdef _WIN32
    void* m_mutex = nullptr;
    bool m_owned = false;
#else
    int m_fd = -1;
#endif
};

} // namespace qvcli
