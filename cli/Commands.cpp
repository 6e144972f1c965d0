#include "cli/Commands.h"

#include <filesystem>
#include <ostream>
#include <string>

#include "cli/CurrentDirectory.h"
#include "cli/RecordJson.h"
#include "cli/Report.h"
#include "config/OneFile.h"
#include "config/Patience.h"
#include "config/SettingsFile.h"
#include "config/SettingsSession.h"

namespace fs = std::filesystem;

namespace qvcli {

namespace {

// The window's own texts for a failed load and a failed save.
const char kConfigLoadFailed[] = "system/config.dat の読み込みに失敗しました";
const char kConfig2LoadFailed[] = "system/config2.dat の読み込みに失敗しました";
const char kConfigSaveFailed[] = "ファイル、system/config.dat の保存に失敗しました";
const char kConfig2SaveFailed[] = "ファイル、system/config2.dat の保存に失敗しました";

std::string HeldOpen(bool writes) {
    return std::string("another program (the game?) kept the settings files open for too long; ") +
           (writes ? "nothing written, " : "") + "try again once it has closed";
}

void WarnOfFailedLoads(const CConfigData& record, std::ostream& err) {
    if (record.ConfigLoaded == 0)
        err << kProgram << ": 警告: " << kConfigLoadFailed << "\n";
    if (record.Config2Loaded == 0)
        err << kProgram << ": 警告: " << kConfig2LoadFailed << "\n";
    err.flush();
}

// Not an exit status: the lock file was removed or replaced while this run held the
// lock, so another run may have written meanwhile; the run starts over from the lock
// and changes what that one left.
constexpr int kStartOver = -1;

std::string OneFile(bool writes) {
    return SettingsFile::PathOf("config.dat") + " and " + SettingsFile::PathOf("config2.dat") +
           " are one file (one name is a link to the other): each save would write over the "
           "other's settings; make them two files" +
           (writes ? "; nothing written" : "");
}

// Both files through the session, waiting for a file another program holds.
CSettingsSession::SaveResult Save(CSettingsSession& session, const CConfigData& record) {
    const CPatience patience;
    return session.SaveBoth(record, &patience);
}

// The window's line for a failed file, with why.
std::string SaveFailure(const char* line, const std::string& why) {
    return std::string("えらー: ") + line + (why.empty() ? "" : " (" + why + ")");
}

// What a save that was not lost came to, told in one line when it failed: the exit
// status, with `saved` telling whether both files were written.
int Told(const CSettingsSession::SaveResult& result, std::ostream& err, bool& saved) {
    saved = result.written;
    if (saved)
        return kExitOk;
    if (result.heldOpen)
        return Fail(err, HeldOpen(true), kExitFailed);
    if (result.oneFile)
        return Fail(err, OneFile(true));
    std::string line;
    if (result.configFailed)
        line = SaveFailure(kConfigSaveFailed, result.configWhy);
    if (result.config2Failed)
        line += (line.empty() ? "" : "; ") + SaveFailure(kConfig2SaveFailed, result.config2Why);
    if (result.untouched)
        line += "; nothing written";
    if (result.completesLater)
        line += "; the save's record stays, and the next run completes the save";
    return Fail(err, line, kExitFailed);
}

// The save of a command that warns of failed loads: the warnings once, after a save
// that was not lost (a lost one starts over and loads again), and only when it wrote
// (a refusal is its one line), then the outcome.
int SaveAndTell(CSettingsSession& session, const CConfigData& record, std::ostream& err,
                bool& saved) {
    const CSettingsSession::SaveResult result = Save(session, record);
    if (result.lockLost)
        return kStartOver;
    if (!result.untouched)
        WarnOfFailedLoads(record, err);
    return Told(result, err, saved);
}

const char* SectionTitle(Group group) {
    switch (group) {
    case Group::LoadResult:
        return "load results";
    case Group::Key:
        return "keyboard keys: key.<keyboard>.<action>";
    case Group::Pad:
        return "pad buttons: pad.<pad>.<game button>";
    case Group::Player:
        return "players: player.<input>";
    case Group::Flag:
        return "flags";
    case Group::PassThrough:
        return "kept for the game as they are";
    case Group::Word:
        return "flag words";
    }
    return "";
}

void ShowText(const CConfigData& record, const std::string& folder, Language language,
              std::ostream& out) {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    // A folder's name may hold a line break: the line stays one line.
    out << "game folder: " << OneLine(ec ? folder : here.u8string()) << "\n";
    bool first = true;
    Group group = Group::LoadResult;
    for (const Setting& setting : Settings()) {
        if (first || setting.group != group) {
            group = setting.group;
            out << "\n# " << SectionTitle(group) << "\n";
            first = false;
        }
        std::string name = setting.name;
        name.resize(std::max<std::size_t>(name.size(), 18), ' ');
        out << name << " = " << TextOf(record, setting, language) << "\n";
    }
}

// Whether the system's own lack (of file descriptors, of memory) stands in the way,
// rather than anything about the folder.
bool OutOfResources(const std::error_code& ec) {
    return ec == std::errc::too_many_files_open || ec == std::errc::too_many_files_open_in_system ||
           ec == std::errc::not_enough_memory;
}

// The game folder's system folder is there and is a folder: kExitOk, else the reason
// and the exit status.
int CheckSystemFolder(const std::string& folder, std::string& reason) {
    std::error_code ec;
    const std::string systemFolder = SettingsFile::Folder();
    const fs::file_status system = fs::status(systemFolder, ec);
    if (!fs::exists(system)) {
        if (ec && ec != std::errc::no_such_file_or_directory) {
            reason = "cannot look into '" + folder + "': " + ec.message();
            return OutOfResources(ec) ? kExitFailed : kExitBadInput;
        }
        // A system folder in another case is found by reading the folder: one that
        // could not be read may well have it.
        std::error_code listError;
        fs::directory_iterator(".", listError);
        if (listError) {
            reason = "cannot look into '" + folder + "': " + listError.message();
            return OutOfResources(listError) ? kExitFailed : kExitBadInput;
        }
        // A folder that was deleted while a shell sat in it can still be entered.
        std::error_code linkError;
        if (fs::hard_link_count(".", linkError) == 0 && !linkError)
            reason =
                "cannot use '" + folder + "' as the game folder: no such folder (it was deleted)";
        else
            reason = "'" + folder + "' has no system folder: give the game's folder with --dir";
        return kExitBadInput;
    }
    if (!fs::is_directory(system)) {
        reason = "'" + folder + "/" + systemFolder +
                 "' is not a folder: give the game's folder with --dir";
        return kExitBadInput;
    }
    return kExitOk;
}

void ResetParts(CConfigData& record, const std::vector<std::string>& parts) {
    auto wants = [&parts](const char* part) {
        for (const std::string& p : parts) {
            if (p == part || p == "all")
                return true;
        }
        return parts.empty();
    };
    if (wants("keys"))
        record.SetDefaultKeys();
    if (wants("pads"))
        record.SetDefaultPads();
    if (wants("players"))
        record.SetDefaultPlayers();
    if (wants("flags"))
        record.SetDefaultFlags();
}

// The command once, from taking the lock on: kStartOver when the lock was lost
// before anything was written.
int CarryOutUnderTheLock(const Command& command, std::ostream& out, std::ostream& err,
                         bool& saved) {
    std::string reason;
    const bool writes = command.Writes();
    CSettingsSession session;
    if (!session.Lock(writes ? CSettingsSession::Use::Write : CSettingsSession::Use::Read,
                      CPatience(), reason))
        return Fail(err, reason, kExitFailed);
    if (SettingsFilesAreOneFile())
        return Fail(err, OneFile(writes));

    CConfigData record;
    const CPatience patience;
    if (!session.Load(record, &patience))
        return Fail(err, HeldOpen(writes), kExitFailed);
    // A record of a save that is not whole says nothing of the pair; a writer's save
    // replaces it.
    if (!session.PendingNote().empty())
        err << kProgram << ": 警告: " << session.PendingNote() << "\n";
    // Out of descriptors, a file's defaults would pass for its settings.
    if (!session.OutOfResources().empty())
        return Fail(err, session.OutOfResources() + (writes ? "; nothing written" : ""),
                    kExitFailed);
    if (writes && !session.Unreadable().empty())
        return Fail(err,
                    session.Unreadable() +
                        "; nothing written, so that its settings are not replaced by defaults",
                    kExitFailed);

    switch (command.verb) {
    case Command::Verb::Import: { // replaces every bit: what failed to load does not matter
        const CSettingsSession::SaveResult result = Save(session, *command.imported);
        return result.lockLost ? kStartOver : Told(result, err, saved);
    }
    case Command::Verb::Show:
        WarnOfFailedLoads(record, err);
        if (command.json)
            out << ShowJson(record, command.language);
        else
            ShowText(record, command.folder, command.language, out);
        break;
    case Command::Verb::Get:
        WarnOfFailedLoads(record, err);
        out << TextOf(record, *command.setting, command.language) << "\n";
        break;
    case Command::Verb::Export:
        WarnOfFailedLoads(record, err);
        out << ExportJson(record);
        break;
    case Command::Verb::Set: {
        for (const Assignment& change : command.changes)
            Apply(record, change);
        const int status = SaveAndTell(session, record, err, saved);
        if (status == kExitOk) {
            for (const Assignment& change : command.changes)
                out << change.setting->name << " = "
                    << TextOf(record, *change.setting, command.language) << "\n";
        }
        out.flush();
        return status;
    }
    case Command::Verb::Reset:
        ResetParts(record, command.parts);
        return SaveAndTell(session, record, err, saved);
    }
    out.flush();
    return kExitOk;
}

} // namespace

int CarryOut(const Command& command, std::ostream& out, std::ostream& err, bool& saved) {
    CCurrentDirectory inFolder;
    std::string reason;
    if (!inFolder.Enter(command.folder, reason))
        return Fail(err, "cannot use '" + command.folder + "' as the game folder: " + reason);
    const int folderStatus = CheckSystemFolder(command.folder, reason);
    if (folderStatus != kExitOk)
        return Fail(err, reason, folderStatus);
    for (;;) {
        const int status = CarryOutUnderTheLock(command, out, err, saved);
        if (status != kStartOver)
            return status;
    }
}

} // namespace qvcli
