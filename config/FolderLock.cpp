/*
 * Builds the lock's one-line reasons and waits for the lock on top of the platform's OpenFile,
 * TryLock, StillNamed and Release. Acquire calls TakeOnce, which lets go of any held lock, opens
 * the lock file and retries the one-byte lock until the patience runs out. Acquire then keeps the
 * lock only if the name still leads to the locked file, and otherwise starts over. Both loops draw
 * on the one CPatience, so their waits share one deadline.
 */
#include "config/FolderLock.h"

#include "config/FolderLockText.h"
#include "config/Patience.h"
#include "config/SettingsFile.h"

const char CFolderLock::kFileName[] = "quorvel-cfg.lock";

namespace folder_lock_text {

namespace {

std::string Ending(CFolderLock::Use use) {
    return use == CFolderLock::Use::Write ? "; nothing written" : "";
}

} // namespace

std::string Path() {
    return SettingsFile::PathOf(CFolderLock::kFileName);
}

std::string Busy(CFolderLock::Use use) {
    return "another run (quorvel-cfg or the settings window) kept this game folder busy for too "
           "long" +
           Ending(use) + "; try again";
}

std::string NotAFile(CFolderLock::Use use, const std::string& what) {
    return "the lock file " + Path() + " is " + what +
           ", not a regular file: remove it (it is made again) and try again" + Ending(use);
}

std::string CannotOpen(CFolderLock::Use use, const std::string& why) {
    return "cannot open the lock file " + Path() + " (" + why +
           "): an older version or another user made it for themselves alone; remove it (it "
           "is made again, for everyone) and try again" +
           Ending(use);
}

std::string CannotMake(CFolderLock::Use use, const std::string& why) {
    return "cannot make the lock file " + Path() + " (" + why + ")" + Ending(use);
}

std::string CannotLock(CFolderLock::Use use, const std::string& why) {
    return "cannot lock the game folder with " + Path() + " (" + why + ")" + Ending(use);
}

} // namespace folder_lock_text

bool CFolderLock::TakeOnce(Use use, const CPatience& patience, std::string& reason) {
    // Reset on each try, so a success reports None, unless OpenFile sets CannotMake for a reader
    // let through with no file.
    Release();
    m_trouble = Trouble::None;
    if (!OpenFile(use, reason))
        return false;
    if (m_held)
        return true; // a reader where no lock file can be made: nothing to lock
    for (;;) {
        bool busy = false;
        if (TryLock(use, busy, reason)) {
            m_held = true;
            m_use = use;
            return true;
        }
        // A refusal other than contention is final, and TryLock has already written its reason.
        if (!busy) {
            m_trouble = Trouble::Other;
            Release();
            return false;
        }
        // On contention, each wait is about 25 ms until the deadline, and then the Busy line
        // replaces any earlier reason.
        if (!patience.WaitAMoment()) {
            reason = folder_lock_text::Busy(use);
            m_timedOut = true;
            m_trouble = Trouble::Busy;
            Release();
            return false;
        }
    }
}

bool CFolderLock::Acquire(Use use, const CPatience& patience, std::string& reason) {
    // Cleared once per Acquire; only the two timeout paths set it.
    m_timedOut = false;
    for (;;) {
        if (!TakeOnce(use, patience, reason))
            return false;
        if (StillNamed())
            return true;
        // Removed or replaced while this run waited: whoever came since locks the
        // file the name leads to now, and so must this run.
        Release();
        // Nothing is left to release on this timeout, since the lock was let go just above.
        if (!patience.WaitAMoment()) {
            reason = folder_lock_text::Busy(use);
            m_timedOut = true;
            m_trouble = Trouble::Busy;
            return false;
        }
    }
}
