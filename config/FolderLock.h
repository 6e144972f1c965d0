#pragma once
// One writer at a time on a game folder, for every program that writes its settings:
// the settings window and each quorvel-cfg run read the record, change it and write
// both files, and two of them interleaved would lose one's change or tear the pair.
// Readers share the lock, a writer holds it alone.
//
// It is a byte-range lock on a small file of its own in the system folder,
// quorvel-cfg.lock: an fcntl() open-file-description lock natively, LockFileEx() on
// Windows, which Wine turns into a POSIX lock on the same Unix file. So every run
// sees it, however the folder is spelled (through a symbolic link, as C:\ or Z:\,
// from another Wine prefix), natively and under Wine alike: the kernel keys the lock
// by the file itself. Not a range of a settings file: Windows programs, this store
// and the game, open those unshared, and a handle kept for the lock would make their
// opens fail.
//
// The lock file stays once made (removing it would let two runs lock two files), so
// it is made readable and writable for everyone whatever the umask: a run under sudo
// or another player sharing the folder must not shut the others out. It is found by
// the settings files' case rule, opened without following a link and without
// waiting on a FIFO, and must be a regular file; nothing is ever made outside the
// system folder. Where it cannot be made (a read-only folder or disc, no free inode)
// readers go on without it, since no writer can hold it there either; but while a
// lock file is there, a reader never reads without holding it.
//
// The lock is only as good as the name: a lock file removed (by hand, as an odd
// one's message advises, or by a clean-up job) or replaced while a run holds it lets
// the next run lock a new file at once. So a lock taken is kept only while the name
// still leads to the locked file (device and inode; the file id on Windows): Acquire
// takes it again on whatever the name leads to now, and a writer asks StillNamed
// before it writes.

#include <string>

class CPatience;

class CFolderLock {
  public:
    enum class Use { Read, Write };
    // What stood in the way of the last Acquire, for a window that says it in the
    // player's language rather than in the one-line reason.
    enum class Trouble {
        None,
        Busy,       // another run held the lock to the end of the wait
        NoFolder,   // there is no system folder
        Folder,     // the lock file's name is a folder
        Link,       // the lock file's name is a symbolic link, leading anywhere or nowhere
        Special,    // the lock file's name is a FIFO, a socket or a device
        NotOurs,    // a lock file this user may not open (another user's, an old version's)
        CannotMake, // no lock file can be made or written here: a read-only folder or
                    // disc, no free inode or room
        Other,      // the system refused the lock for another reason
    };

    static const char kFileName[];

    CFolderLock() = default;
    ~CFolderLock() { Release(); }
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Waits for the lock of the current directory's game folder as long as
    // `patience` allows. False with a one-line reason when it did not come. A held
    // lock is let go first.
    bool Acquire(Use use, const CPatience& patience, std::string& reason);
    void Release();
    // Whether the lock held allows `use`: one held for writing allows reading too.
    bool Allows(Use use) const { return m_held && (use == Use::Read || m_use == Use::Write); }
    // The lock file's name still leads to the file this lock is on: false once it was
    // removed or replaced, when another run may hold a lock on the new one. True
    // where there is no lock file to hold (a folder nobody can write in).
    bool StillNamed() const;
    // The last Acquire failed only because the wait ran out (another run held on).
    bool TimedOut() const { return m_timedOut; }
    // Why the last Acquire failed; for a reader's lock held where no lock file can be
    // made, CannotMake: a writer would have failed there.
    Trouble LastTrouble() const { return m_trouble; }

  private:
    // One try: false with `reason` when no lock came.
    bool TakeOnce(Use use, const CPatience& patience, std::string& reason);
    // The platform's part. Opens the lock file, or makes it; false with `reason` and
    // m_trouble when there is none to lock. A reader where none can be made is given
    // the lock at once (m_held) with no file.
    bool OpenFile(Use use, std::string& reason);
    // One try at the lock's byte: false with `busy` when another run holds it, else
    // with `reason`.
    bool TryLock(Use use, bool& busy, std::string& reason);

    bool m_held = false;
    bool m_timedOut = false;
    Trouble m_trouble = Trouble::None;
    Use m_use = Use::Read;
#ifdef _WIN32
    void* m_file = nullptr;
#else
    int m_fd = -1;
#endif
};
