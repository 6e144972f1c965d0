#include "config/WindowSession.h"

#include <chrono>
#include <filesystem>

#include "config/ChangeMerge.h"
#include "config/Patience.h"
#include "config/SettingsFile.h"

namespace {

// Long enough for any ordinary quorvel-cfg run to finish; short enough that the
// window shows at once whatever another program does.
constexpr std::chrono::milliseconds kStartWait{1000};

} // namespace

bool CWindowSession::LockFileIsThere() {
    std::error_code ec;
    return std::filesystem::exists(
        std::filesystem::symlink_status(SettingsFile::PathOf(CFolderLock::kFileName), ec));
}

void CWindowSession::LoadAtStart() {
    m_session.Unlock();
    m_closed = Closed::No;
    m_notes = StartNotes();
    m_acted = CFieldSet();
    const CPatience brief(kStartWait);
    std::string reason;
    // Without the lock the files are read all the same, as they always were: the
    // close reads them again under it.
    if (!m_session.Lock(CSettingsSession::Use::Read, brief, reason)) {
        if (m_session.LockTimedOut())
            m_notes.folderBusy = true;
        else if (LockFileIsThere())
            m_notes.lockTrouble = reason;
    }
    m_notes.fileBusy = !m_session.Load(m_record, &brief);
    m_notes.unreadable = m_session.Unreadable();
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
            if (m_session.LockTimedOut()) {
                if (pause())
                    continue;
                result.folderBusy = true;
            } else if (LockFileIsThere()) {
                result.lockTrouble = reason;
            }
            // Else there is no lock to be had here (no system folder, a read-only
            // one): no one can write, and the save below says so per file.
            if (result.folderBusy || !result.lockTrouble.empty()) {
                result.saved.configFailed = result.saved.config2Failed = true;
                break;
            }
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
    m_closed = result.saved.written ? Closed::Saved : Closed::NotSaved;
    if (!result.saved.written)
        m_session.Unlock();
    return result;
}

void CWindowSession::WriteAtExit() {
    if (m_closed == Closed::Saved)
        m_written.SaveConfig2();
    m_closed = Closed::No;
    m_session.Unlock();
}
