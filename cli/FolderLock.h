#pragma once
// One run at a time on a game folder: set, reset and import each read the record,
// change it and write both files, and two of them interleaved would lose one's
// change. The lock is taken once the game folder is the current directory and
// held until both files are written (or read, for the commands that only read):
// readers share it, writers hold it alone.
//
// It is a byte-range lock on a small file of its own in the system folder,
// quorvel-cfg.lock: an fcntl() open-file-description lock natively, LockFileEx()
// on Windows, which Wine turns into a POSIX lock on the same Unix file. So every
// run sees it, however the folder is spelled (through a symbolic link, as C:\ or
// Z:\, from another Wine prefix), natively and under Wine alike: the kernel keys
// the lock by the file itself. Not a range of a settings file: Windows programs,
// this store and the game, open those unshared, and a handle kept for the lock
// would make their opens fail; and a reader must not create a missing one. The
// lock file stays once made: removing it would let two runs lock two files.
//
// A folder where the lock file cannot be made (a read-only folder or disc) is
// read without it, since no run can write there either.

#include <string>

#include "cli/Patience.h"

namespace qvcli {

class CFolderLock {
  public:
    enum class Use { Read, Write };

    static const char kFileName[];

    CFolderLock() = default;
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Waits for the lock as long as `patience` allows. False with a one-line
    // reason when it did not come.
    bool Acquire(Use use, const CPatience& patience, std::string& reason);

  private:
#ifdef _WIN32
    void* m_file = nullptr;
#else
    int m_fd = -1;
#endif
};

} // namespace qvcli
