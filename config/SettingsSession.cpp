#include "config/SettingsSession.h"

#include "config/ConfigData.h"
#include "config/OneFile.h"
#include "config/Patience.h"
#include "config/SettingsFile.h"
#include "config/SignalHold.h"
#include "config/WriteRoom.h"

namespace {

std::string UnreadableLine(const char* name, const std::string& why) {
    return SettingsFile::PathOf(name) + " is there but cannot be read (" + why + ")";
}

} // namespace

bool CSettingsSession::Lock(Use use, const CPatience& patience, std::string& reason) {
    return m_lock.Acquire(use, patience, reason);
}

bool CSettingsSession::Load(CConfigData& record, const CPatience* patience) {
    for (;;) {
        record.Clear();
        m_unreadable.clear();
        bool busy = false;
        {
            SettingsFile config("config.dat", SettingsFile::Mode::Read);
            record.ConfigLoaded = record.ReadConfig(config);
            busy = config.WasBusy();
            if (!config.WhyUnreadable().empty())
                m_unreadable = UnreadableLine("config.dat", config.WhyUnreadable());
        }
        if (record.ConfigLoaded == 0) {
            // A partial read may have filled some blocks: none of it is trusted.
            record.SetDefaultKeys();
            record.SetDefaultPads();
            record.SetDefaultPlayers();
        }
        {
            SettingsFile config2("config2.dat", SettingsFile::Mode::Read);
            record.Config2Loaded = record.ReadConfig2(config2);
            busy = busy || config2.WasBusy();
            if (m_unreadable.empty() && !config2.WhyUnreadable().empty())
                m_unreadable = UnreadableLine("config2.dat", config2.WhyUnreadable());
        }
        if (record.Config2Loaded == 0)
            record.SetDefaultFlags();
        if (!busy || !patience)
            return true;
        if (!patience->WaitAMoment())
            return false;
    }
}

std::string CSettingsSession::Unreadable() const {
    return m_unreadable;
}

CSettingsSession::SaveResult CSettingsSession::SaveBoth(const CConfigData& record,
                                                        const CPatience* patience) {
    for (;;) {
        SaveResult result;
        result.configFailed = result.config2Failed = SettingsFilesAreOneFile();
        if (result.configFailed)
            return result;
        {
            const SignalHold hold;
            SettingsFile config("config.dat", SettingsFile::Mode::Write);
            SettingsFile config2("config2.dat", SettingsFile::Mode::Write);
            if (config.IsOpen() && config2.IsOpen()) {
                if (m_lock.Allows(Use::Write) && !m_lock.StillNamed()) {
                    m_lock.Release();
                    result.lockLost = true;
                    return result;
                }
                result.configFailed = !RoomToWrite(config, CConfigData::kConfigLength);
                result.config2Failed = !RoomToWrite(config2, CConfigData::kConfig2Length);
                if (result.configFailed || result.config2Failed)
                    return result;
                result.configFailed = record.WriteConfig(config) == 0;
                result.config2Failed = record.WriteConfig2(config2) == 0;
                result.written = !result.configFailed && !result.config2Failed;
                return result;
            }
            result.configFailed = !config.IsOpen();
            result.config2Failed = !config2.IsOpen();
            result.heldOpen = config.WasBusy() || config2.WasBusy();
        } // both closed, and signals let go, before any wait
        if (!result.heldOpen || !patience || !patience->WaitAMoment())
            return result;
    }
}
