#pragma once
// The guard over the settings pair, for every program that reads or writes it: the
// settings window and quorvel-cfg alike. A session holds the game folder's lock
// (CFolderLock), loads both files under it, and saves both with both opened before
// either is written and the ending signals held from the first open to the last
// close, so no one is left with one file new and the other old. A file another
// program holds open may be waited for; a wait holds no settings file open and no
// signal back.
//
// What a load learns (which file was there but unreadable) stays in the session, not
// in the process.
//
// The session also saves a merge instead of a whole record: it reads both files again
// and has a CChangeMerge decide each field, so a writer that kept a record open for long
// (the settings window) undoes nobody else's change and replaces no file it could not
// read.

#include <string>

#include "config/FolderLock.h"

class CChangeMerge;
class CConfigData;
class CPatience;

class CSettingsSession {
  public:
    using Use = CFolderLock::Use;

    CSettingsSession() = default;
    CSettingsSession(const CSettingsSession&) = delete;
    CSettingsSession& operator=(const CSettingsSession&) = delete;

    // Takes the lock of the current directory's game folder, waiting for a turn as
    // long as `patience` allows; false with a one-line reason when it did not come.
    bool Lock(Use use, const CPatience& patience, std::string& reason);
    void Unlock() { m_lock.Release(); }
    bool Allows(Use use) const { return m_lock.Allows(use); }
    bool LockTimedOut() const { return m_lock.TimedOut(); }
    CFolderLock::Trouble LockTrouble() const { return m_lock.LastTrouble(); }

    // Both files into `record`, as the start-up load does: from an all-zero record,
    // each file's defaults standing in for whatever failed. With `patience`, a file
    // that another program holds open is waited for, since its failed load says
    // nothing of its contents; false when it was still held when patience ran out.
    bool Load(CConfigData& record, const CPatience* patience);
    // With the lock held for writing: the pair of a save whose record was left
    // unfinished (a kill, a power cut) is written into both files, so that the game,
    // which knows nothing of the record, reads it too. Nothing when there is none.
    void CompletePending();
    // A settings file that was there at the last Load but could not be read, as one
    // line naming it and why; empty when there was none. Missing, short and
    // wrong-version files are not among them: their defaults are what the game uses.
    std::string Unreadable() const;
    // A settings file the last Load could not open for want of descriptors or memory,
    // as one line naming it and why; empty when there was none. What it holds is
    // unknown, so no reader may show its defaults as the file's settings.
    const std::string& OutOfResources() const { return m_outOfResources; }
    // A pending record of a save that the last Load found but could not use (cut
    // short, not a file), as one line; empty when there was none or it was whole.
    const std::string& PendingNote() const { return m_pendingNote; }
    // Which file the last Load found held open by another program to the end.
    bool ConfigHeld() const { return m_configBusy; }
    bool Config2Held() const { return m_config2Busy; }

    struct SaveResult {
        bool written = false;       // both files opened, written and closed cleanly
        bool configFailed = false;  // config.dat could not be opened, or written
        bool config2Failed = false; // the same for config2.dat
        bool heldOpen = false;      // another program held a file open to the end
        // The lock file was removed or replaced since Lock, so another run may be
        // writing: nothing written and the lock let go. Lock, load and change again.
        bool lockLost = false;
        bool unlocked = false; // the folder's lock was not held for writing
        bool oneFile = false;  // the two names lead to one file (a link)
        // Stopped before the first byte was written: both files as they were.
        bool untouched = false;
        // A write failed after the save's record was made: the record stays, and the
        // next run of ours completes the save (its change then stands).
        bool completesLater = false;
        // For each failed file, why, in words ("No space left on device"); empty
        // where the flags above say it.
        std::string configWhy;
        std::string config2Why;
    };
    // The one guarded write of the pair. Nothing is written without the folder's
    // lock held for writing (Lock), nor once its file was removed or replaced. Opens
    // both files, then writes config.dat and config2.dat; when either cannot be
    // opened, or the two open files are one (OneFile), or either write could not
    // finish (WriteRoom), neither is written. With `patience`, a file held open by
    // another program is waited for, with both closed (one this try made removed
    // again) and the signals let go meanwhile.
    SaveResult SaveBoth(const CConfigData& record, const CPatience* patience);

    // Reads both files again, has `merge` decide every field onto them, and writes both,
    // as SaveBoth; `written` gets the record written. A file that is there but cannot be
    // read is not written over (its failure flag is set), nor is either file while one
    // is held open by another program (`heldOpen`, waited for with `patience` as
    // SaveBoth does). The caller holds the lock alone.
    SaveResult SaveChanges(const CChangeMerge& merge, CConfigData& written,
                           const CPatience* patience);

  private:
    CFolderLock m_lock;
    std::string m_unreadable;
    std::string m_outOfResources;
    std::string m_pendingNote;
    // What the last Load met: a file held open by another program, and each file
    // that was there but could not be read.
    bool m_configBusy = false;
    bool m_config2Busy = false;
    bool m_configUnreadable = false;
    bool m_config2Unreadable = false;
};
