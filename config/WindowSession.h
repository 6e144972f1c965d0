#pragma once
// The settings window's side of the store, around its one record: the start-up load,
// the save of the player's changes when the window closes, and the exit-time write of
// config2.dat. The window stays open for minutes while the game or quorvel-cfg may
// change the files, so it never writes back a snapshot: it remembers what it loaded and
// which fields the player acted on (the pages, the input windows and the resets say so
// through Act), and at close merges that onto the files as they are then
// (CChangeMerge, through CSettingsSession::SaveChanges).
//
// No wait here is silent. At start the folder's lock is waited for only briefly and
// the reasons to read again are kept for the window's warnings; at close every wait
// goes through the caller's pause, so the window can keep painting meanwhile.

#include <functional>
#include <string>

#include "config/ConfigData.h"
#include "config/FieldSet.h"
#include "config/SettingsSession.h"

class CWindowSession {
  public:
    // Waits a moment (the window pumps its messages meanwhile); false once the caller
    // will wait no longer.
    using Pause = std::function<bool()>;

    // Why the start-up load may not be what is on disk at close.
    struct StartNotes {
        bool folderBusy = false; // another run held the folder: read without the lock
        bool fileBusy = false;   // another program held a file open: its defaults shown
        std::string lockTrouble; // the lock file is there but unusable: the reason
        std::string unreadable;  // a file there but unreadable: the reason
    };

    struct CloseResult {
        CSettingsSession::SaveResult saved;
        bool folderBusy = false; // another run held the folder to the end of the wait
        std::string lockTrouble; // the lock file is there but unusable: nothing written
    };

    explicit CWindowSession(CConfigData& record) : m_record(record) {}
    CWindowSession(const CWindowSession&) = delete;
    CWindowSession& operator=(const CWindowSession&) = delete;

    // Fills the record from both files, as the start-up load does, and remembers what
    // it read. Lets go of anything an earlier close kept, and forgets every act.
    void LoadAtStart();
    const StartNotes& Notes() const { return m_notes; }

    // The player acted on `fields`: clicked a box, changed a row of an input window,
    // asked for a reset (every field it sets). The value the record holds for them at
    // close is the one saved, whatever another run wrote meanwhile.
    void Act(const CFieldSet& fields) { m_acted.Add(fields); }
    const CFieldSet& Acts() const { return m_acted; }

    // Saves what the player did (the record, what LoadAtStart gave and the acts: see
    // CChangeMerge) onto both files as they are now, holding the lock alone; `pause`
    // runs while another run holds the folder or another program a file. After a clean
    // save the lock stays held for the exit-time write; after a failed one it is let go,
    // since the window then asks the player what to do.
    CloseResult SaveOnClose(const Pause& pause);

    // After a clean close save: config2.dat once more, as that save wrote it, under
    // the lock that save kept; then the lock is let go. After a close that saved
    // nothing, or none at all, neither file is touched: config2.dat written alone
    // would sit beside a config.dat of another save.
    void WriteAtExit();

  private:
    enum class Closed { No, Saved, NotSaved };

    // The lock file is there, as something the lock could not use.
    static bool LockFileIsThere();

    CConfigData& m_record;
    CConfigData m_loaded;  // the record as LoadAtStart left it
    CConfigData m_written; // what the last clean close save wrote
    CFieldSet m_acted;     // the fields the player acted on since LoadAtStart
    CSettingsSession m_session;
    StartNotes m_notes;
    Closed m_closed = Closed::No;
};

// The program's session over g_config, defined with the static objects in app/.
extern CWindowSession g_windowSession;
