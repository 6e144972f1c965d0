#pragma once
// The settings window's side of the store, around its one record: the start-up load
// and the save of what the player did when the window closes. The window stays open for
// minutes while the game or quorvel-cfg may change the files, so it never writes back a
// snapshot: it remembers what it loaded and which fields the player acted on (the pages,
// the input windows and the resets say so through Act), and at close merges that onto the
// files as they are then (CChangeMerge, through CSettingsSession::SaveChanges).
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

    using Trouble = CFolderLock::Trouble;

    // Why the start-up load may not be what is on disk at close.
    struct StartNotes {
        bool folderBusy = false;  // another run held the folder: read without the lock
        bool fileBusy = false;    // another program held a file open: its defaults shown
        bool configBusy = false;  // ... config.dat
        bool config2Busy = false; // ... config2.dat
        // Why no writer can take the folder's lock (an odd lock file, none can be
        // made), so the close will save nothing; None when it can, and NoFolder is
        // left to the load warnings.
        Trouble lockTrouble = Trouble::None;
        std::string unreadable; // a file there but unreadable: the reason
    };

    struct CloseResult {
        CSettingsSession::SaveResult saved;
        bool folderBusy = false; // another run held the folder to the end of the wait
        // Why the folder's lock could not be had (nothing written); None when it was,
        // or when only the wait ran out (folderBusy).
        Trouble lockTrouble = Trouble::None;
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
    // runs while another run holds the folder or another program a file. Without the
    // write lock nothing is written, and the result says why (lockTrouble, folderBusy).
    // After a clean save the lock stays held until AtExit; after a failed one it is let
    // go, since the window then asks the player what to do.
    CloseResult SaveOnClose(const Pause& pause);

    // At process exit: lets go of the lock a clean close save kept. No file is
    // written here. A second write of config2.dat would put back bytes the close
    // save wrote a moment ago under the same lock, so at best it changes nothing;
    // and once the lock file is gone or replaced, it would undo another run's
    // change, or pair config2.dat with a config.dat of another save.
    void AtExit();

  private:
    CConfigData& m_record;
    CConfigData m_loaded;  // the record as LoadAtStart left it
    CConfigData m_written; // what the last clean close save wrote
    CFieldSet m_acted;     // the fields the player acted on since LoadAtStart
    CSettingsSession m_session;
    StartNotes m_notes;
};

// The program's session over g_config, defined with the static objects in app/.
extern CWindowSession g_windowSession;
