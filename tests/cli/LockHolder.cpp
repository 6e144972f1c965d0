// A writer caught in the middle of its run, for the lock's table test: takes the
// game folder's lock as quorvel-cfg set does, reads the record and changes one
// setting, says "held" and waits for a line on standard input before it writes
// both files and lets go. Any other writer that does not wait for it meanwhile
// has its change overwritten by this one's stale record.
//
// Says "lock lost: again" when it found its lock file removed or replaced at the save
// and made its change once more under the new one.
//
//   qv_lock_holder GAME_DIR NAME=VALUE

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "cli/CurrentDirectory.h"
#include "cli/Settings.h"
#include "config/ConfigData.h"
#include "config/Patience.h"
#include "config/SettingsSession.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_lock_holder GAME_DIR NAME=VALUE\n");
        return 2;
    }
    qvcli::Assignment change;
    std::string reason;
    if (!qvcli::ParseAssignment(argv[2], change, reason)) {
        std::fprintf(stderr, "qv_lock_holder: %s\n", reason.c_str());
        return 2;
    }
    qvcli::CCurrentDirectory folder;
    if (!folder.Enter(argv[1], reason)) {
        std::fprintf(stderr, "qv_lock_holder: %s: %s\n", argv[1], reason.c_str());
        return 2;
    }
    // As set does: when the lock file was removed or replaced while it was held,
    // another writer may have written meanwhile, so the change is made again on
    // what that one left, under the lock of the file the name leads to now.
    for (bool first = true;; first = false) {
        CSettingsSession session;
        if (!session.Lock(CSettingsSession::Use::Write, CPatience(), reason)) {
            std::fprintf(stderr, "qv_lock_holder: %s\n", reason.c_str());
            return 1;
        }
        CConfigData record;
        session.Load(record, nullptr);
        qvcli::Apply(record, change);
        if (first) {
            std::printf("held\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        }
        const CSettingsSession::SaveResult result = session.SaveBoth(record, nullptr);
        if (!result.lockLost)
            return result.written ? 0 : 1;
        std::printf("lock lost: again\n");
        std::fflush(stdout);
    }
}
