#include "config/SettingsSession.h"

#include "config/ChangeMerge.h"
#include "config/ConfigData.h"
#include "config/DurableFile.h"
#include "config/OneFile.h"
#include "config/Patience.h"
#include "config/PendingPair.h"
#include "config/SettingsFile.h"
#include "config/SignalHold.h"
#include "config/WriteRoom.h"

namespace {

std::string UnreadableLine(const char* name, const std::string& why) {
    return SettingsFile::PathOf(name) + " is there but cannot be read (" + why + ")";
}

// A file's first bytes, up to its format's length: empty where it is missing. False
// where it cannot be read now (held, unreadable): the loads meet that themselves.
bool ImageOf(const char* name, std::size_t length, std::string& image) {
    SettingsFile file(name, SettingsFile::Mode::Read);
    image.clear();
    if (!file.IsOpen())
        return !file.WasBusy() && file.WhyUnreadable().empty();
    return file.ReadPrefix(image, length);
}

enum class Leftover {
    Stands,  // each file as the save left it: the record's pair is the pair
    Stale,   // a file was written since by another program: the files are the pair
    Unknown, // a file cannot be read now
};

// What a whole record that `pending` read stands for, by the files as they are now.
Leftover Judge(const CPendingPair& pending) {
    CPendingPair::Images now;
    if (!ImageOf("config.dat", CConfigData::kConfigLength, now.config) ||
        !ImageOf("config2.dat", CConfigData::kConfig2Length, now.config2))
        return Leftover::Unknown;
    return pending.Covers(now) ? Leftover::Stands : Leftover::Stale;
}

} // namespace

bool CSettingsSession::Lock(Use use, const CPatience& patience, std::string& reason) {
    return m_lock.Acquire(use, patience, reason);
}

bool CSettingsSession::Load(CConfigData& record, const CPatience* patience) {
    for (;;) {
        record.Clear();
        m_unreadable.clear();
        m_outOfResources.clear();
        m_pendingNote.clear();
        m_configBusy = m_config2Busy = m_configUnreadable = m_config2Unreadable = false;
        CPendingPair pending;
        switch (pending.Read(record)) {
        case CPendingPair::Found::Whole:
            // A save was cut off after its record was made: while the files are as it
            // left them, the record's pair is the pair, and a writer writes it out now
            // so that the game sees it too.
            switch (Judge(pending)) {
            case Leftover::Stands:
                if (m_lock.Allows(Use::Write))
                    SaveBoth(record, nullptr);
                return true;
            case Leftover::Stale:
                m_pendingNote = pending.StaleNote();
                break;
            case Leftover::Unknown:
                break;
            }
            record.Clear();
            break;
        case CPendingPair::Found::Damaged:
            m_pendingNote = pending.Note();
            break;
        case CPendingPair::Found::Unreadable:
            // The pair may be the record's: the files alone may be half a save.
            m_unreadable = pending.Note();
            m_configUnreadable = m_config2Unreadable = true;
            if (pending.LackedResources())
                m_outOfResources = m_unreadable;
            record.DefaultWhatFailedToLoad();
            return true;
        case CPendingPair::Found::None:
            break;
        }
        {
            SettingsFile config("config.dat", SettingsFile::Mode::Read);
            record.ConfigLoaded = record.LoadConfig(config);
            m_configBusy = config.WasBusy();
            m_configUnreadable = !config.WhyUnreadable().empty();
            if (m_configUnreadable)
                m_unreadable = UnreadableLine("config.dat", config.WhyUnreadable());
            if (config.LackedResources())
                m_outOfResources = m_unreadable;
        }
        {
            SettingsFile config2("config2.dat", SettingsFile::Mode::Read);
            record.Config2Loaded = record.LoadConfig2(config2);
            m_config2Busy = config2.WasBusy();
            m_config2Unreadable = !config2.WhyUnreadable().empty();
            if (m_unreadable.empty() && m_config2Unreadable)
                m_unreadable = UnreadableLine("config2.dat", config2.WhyUnreadable());
            if (config2.LackedResources() && m_outOfResources.empty())
                m_outOfResources = UnreadableLine("config2.dat", config2.WhyUnreadable());
        }
        record.DefaultWhatFailedToLoad();
        if ((!m_configBusy && !m_config2Busy) || !patience)
            return true;
        if (!patience->WaitAMoment())
            return false;
    }
}

void CSettingsSession::CompletePending() {
    CConfigData record;
    CPendingPair pending;
    if (m_lock.Allows(Use::Write) && pending.Read(record) == CPendingPair::Found::Whole &&
        Judge(pending) == Leftover::Stands)
        SaveBoth(record, nullptr);
}

std::string CSettingsSession::Unreadable() const {
    return m_unreadable;
}

CSettingsSession::SaveResult CSettingsSession::SaveBoth(const CConfigData& record,
                                                        const CPatience* patience) {
    for (;;) {
        SaveResult result;
        // Both failed, neither written, each for `why`.
        const auto refuse = [&result](const std::string& why) {
            result.configFailed = result.config2Failed = result.untouched = true;
            result.configWhy = result.config2Why = why;
            return result;
        };
        if (!m_lock.Allows(Use::Write)) {
            result.unlocked = true;
            return refuse("the game folder's lock is not held");
        }
        {
            const SignalHold hold;
            SettingsFile config("config.dat", SettingsFile::Mode::Write);
            SettingsFile config2("config2.dat", SettingsFile::Mode::Write);
            if (!m_lock.StillNamed()) {
                m_lock.Release();
                result.lockLost = true;
                return refuse("the lock file was removed or replaced");
            }
            // A dangling link made one name's file by the other's open: only now,
            // with what the opens made, are the two names comparable.
            if (AreOneFile(config, config2)) {
                result.oneFile = true;
                return refuse("config.dat and config2.dat are one file");
            }
            if (config.IsOpen() && config2.IsOpen()) {
                // Asked for the pair at once: room for each alone can be room for
                // only one, and the second write would fail after the first.
                WriteRoomAsk asks[] = {{config, CConfigData::kConfigLength},
                                       {config2, CConfigData::kConfig2Length}};
                if (!RoomToWrite(asks, 2)) {
                    result.configFailed = asks[0].refused;
                    result.config2Failed = asks[1].refused;
                    result.configWhy = asks[0].why;
                    result.config2Why = asks[1].why;
                    result.untouched = true;
                    return result;
                }
                // The record first, durable: from here on a kill or a power cut
                // leaves a pair every program of ours reads as the new one.
                std::string why;
                CPendingPair::Images before;
                if (!config.ReadPrefix(before.config, CConfigData::kConfigLength))
                    return refuse(config.Path() + " cannot be read (" + config.WhyUnreadable() +
                                  ")");
                if (!config2.ReadPrefix(before.config2, CConfigData::kConfig2Length))
                    return refuse(config2.Path() + " cannot be read (" + config2.WhyUnreadable() +
                                  ")");
                CPendingPair pending;
                if (!pending.Begin(record, before, why)) {
                    refuse("the record of the save could not be made: " + why);
                    // Written whole but not flushed: it stands all the same.
                    CConfigData begun;
                    CPendingPair left;
                    if (left.Read(begun) == CPendingPair::Found::Whole) {
                        result.untouched = false;
                        result.completesLater = true;
                    }
                    return result;
                }
                result.configFailed = record.SaveConfig(config) == 0;
                result.config2Failed = record.SaveConfig2(config2) == 0;
                result.configWhy = config.WhyNotWritten();
                result.config2Why = config2.WhyNotWritten();
                result.written = !result.configFailed && !result.config2Failed;
                // A file this save made is a new name in the folder.
                if (result.written && (config.Created() || config2.Created()) &&
                    !durable_file::FlushFolder(SettingsFile::Folder(), why))
                    result.written = false;
                // Only a pair both on the disk finishes the record; a failed write
                // leaves it, and the next run completes the save.
                if (result.written && !pending.Finish(why))
                    result.written = false;
                if (!result.written && !why.empty()) {
                    result.configFailed = result.config2Failed = true;
                    result.configWhy = result.config2Why = why;
                }
                result.completesLater = !result.written;
                return result;
            }
            result.configFailed = !config.IsOpen();
            result.config2Failed = !config2.IsOpen();
            result.configWhy = config.WhyNotWritten();
            result.config2Why = config2.WhyNotWritten();
            result.heldOpen = config.WasBusy() || config2.WasBusy();
            result.untouched = true;
        } // both closed, and signals let go, before any wait
        if (!result.heldOpen || !patience || !patience->WaitAMoment())
            return result;
    }
}

CSettingsSession::SaveResult CSettingsSession::SaveChanges(const CChangeMerge& merge,
                                                           CConfigData& written,
                                                           const CPatience* patience) {
    for (;;) {
        SaveResult result;
        Load(written, nullptr);
        if (m_configBusy || m_config2Busy) {
            // What a held file holds is unknown: nothing may be written over it.
            result.configFailed = m_configBusy;
            result.config2Failed = m_config2Busy;
            result.heldOpen = true;
        } else if (m_configUnreadable || m_config2Unreadable) {
            result.configFailed = m_configUnreadable;
            result.config2Failed = m_config2Unreadable;
            return result;
        } else {
            merge.Onto(written);
            result = SaveBoth(written, nullptr);
        }
        if (!result.heldOpen || !patience || !patience->WaitAMoment())
            return result;
    }
}
