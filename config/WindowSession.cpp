#include "config/WindowSession.h"

#include <chrono>

#include "config/ChangeMerge.h"
#include "config/Patience.h"

namespace {

// Long enough for any ordinary quorvel-cfg run to finish; short enough that the
// window shows at once whatever another program does.
constexpr std::chrono::milliseconds kStartWait{1000};

} // namespace

void CWindowSession::LoadAtStart() {
    m_session.Unlock();
    m_notes = StartNotes();
    m_acted = CFieldSet();
    const CPatience brief(kStartWait);
    std::string reason;
    // Without the lock the files are read all the same, as they always were: the
    // close reads them again under it.
    if (!m_session.Lock(CSettingsSession::Use::Read, brief, reason) && m_session.LockTimedOut())
        m_notes.folderBusy = true;
    m_notes.fileBusy = !m_session.Load(m_record, &brief);
    m_notes.configBusy = m_notes.fileBusy && m_session.ConfigHeld();
    m_notes.config2Busy = m_notes.fileBusy && m_session.Config2Held();
    m_notes.unreadable = m_session.Unreadable();
    m_session.Unlock();
    // Whether the close will be able to write: a lock file a reader can use may still
    // be one no writer can (another user's, readable; none can be made here). Where it
    // can, a save cut off before its end is finished now, for the game's sake.
    if (!m_notes.folderBusy) {
        if (m_session.Lock(CSettingsSession::Use::Write, CPatience(std::chrono::milliseconds(0)),
                           reason))
            m_session.CompletePending();
        else if (!m_session.LockTimedOut() && m_session.LockTrouble() != Trouble::NoFolder)
            m_notes.lockTrouble = m_session.LockTrouble();
    }
    m_session.Unlock();
    m_loaded = m_record;
}

CWindowSession::CloseResult CWindowSession::SaveOnClose(const Pause& pause) {
    CloseResult result;
    const CPatience once(std::chrono::milliseconds(0));
    for (;;) {
        std::string reason;
        if (!m_session.Allows(CSettingsSession::Use::Write) &&
            !m_session.Lock(CSettingsSession::Use::Write, once, reason)) {
            if (m_session.LockTimedOut() && pause())
                continue;
            // Without the lock nothing is written, whatever else the folder allows.
            result.folderBusy = m_session.LockTimedOut();
            if (!result.folderBusy)
                result.lockTrouble = m_session.LockTrouble();
            result.saved.configFailed = result.saved.config2Failed = true;
            result.saved.untouched = true;
            break;
        }
        result.saved =
            m_session.SaveChanges(CChangeMerge(m_loaded, m_record, m_acted), m_written, nullptr);
        if (result.saved.lockLost)
            continue; // the lock file was replaced: the new one's turn, then the save
        if (!result.saved.heldOpen)
            break;
        // Another program holds a file: the folder is let go while it is waited for.
        m_session.Unlock();
        if (!pause())
            break;
    }
    if (!result.saved.written)
        m_session.Unlock();
    return result;
}

void CWindowSession::AtExit() {
    m_session.Unlock();
}
