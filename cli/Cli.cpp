#include "cli/Cli.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/RecordJson.h"
#include "cli/Settings.h"
#include "Version.h"
#include "config/ConfigData.h"

namespace fs = std::filesystem;

namespace qvcli {

namespace {

const char kProgram[] = "quorvel-cfg";

// The window's own texts for a failed load and a failed save.
const char kConfigLoadFailed[] = "system/config.dat の読み込みに失敗しました";
const char kConfig2LoadFailed[] = "system/config2.dat の読み込みに失敗しました";
const char kConfigSaveFailed[] = "ファイル、system/config.dat の保存に失敗しました";
const char kConfig2SaveFailed[] = "ファイル、system/config2.dat の保存に失敗しました";

int Fail(std::ostream& err, const std::string& message) {
    err << kProgram << ": " << message << "\n";
    err.flush();
    return kExitBadInput;
}

// The file layer opens paths relative to the current directory, so the game
// folder becomes the current directory for the command's run, and stops being
// it afterwards (the tests run many commands in one process).
class CCurrentDirectory {
  public:
    explicit CCurrentDirectory(const fs::path& folder, std::error_code& ec) {
        m_previous = fs::current_path(ec);
        if (!ec)
            fs::current_path(folder, ec);
        m_moved = !ec;
    }
    ~CCurrentDirectory() {
        std::error_code ec;
        if (m_moved)
            fs::current_path(m_previous, ec);
    }
    CCurrentDirectory(const CCurrentDirectory&) = delete;
    CCurrentDirectory& operator=(const CCurrentDirectory&) = delete;

  private:
    fs::path m_previous;
    bool m_moved = false;
};

// The record of the current folder's files, as the settings window would start
// with it, that never writes on its own: only an explicit save does.
std::unique_ptr<CConfigData> LoadRecord(std::ostream& err) {
    auto record = std::make_unique<CConfigData>();
    record->KeepFilesOnDestroy();
    if (record->ConfigLoaded == 0)
        err << kProgram << ": 警告: " << kConfigLoadFailed << "\n";
    if (record->Config2Loaded == 0)
        err << kProgram << ": 警告: " << kConfig2LoadFailed << "\n";
    err.flush();
    return record;
}

// Both files, the second whatever the first gave, as the window closes.
int SaveBoth(const CConfigData& record, std::ostream& err) {
    int status = kExitOk;
    if (!record.SaveConfig()) {
        err << kProgram << ": えらー: " << kConfigSaveFailed << "\n";
        status = kExitWriteFailed;
    }
    if (!record.SaveConfig2()) {
        err << kProgram << ": えらー: " << kConfig2SaveFailed << "\n";
        status = kExitWriteFailed;
    }
    err.flush();
    return status;
}

const char* SectionTitle(Group group) {
    switch (group) {
    case Group::LoadResult: return "load results";
    case Group::Key: return "keyboard keys: key.<keyboard>.<action>";
    case Group::Pad: return "pad buttons: pad.<pad>.<game button>";
    case Group::Player: return "players: player.<input>";
    case Group::Flag: return "flags";
    case Group::PassThrough: return "kept for the game as they are";
    case Group::Word: return "flag words";
    }
    return "";
}

void ShowText(const CConfigData& record, std::ostream& out) {
    out << "game folder: " << fs::current_path().u8string() << "\n";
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
        out << name << " = " << TextOf(record, setting) << "\n";
    }
}

bool ReadAll(std::istream& stream, std::string& text) {
    text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

const char kFooter[] =
    "'quorvel-cfg COMMAND --help' tells more about each command.\n"
    "Exit status: 0 done; 1 a settings file could not be written; 2 bad command, name, value,\n"
    "JSON or folder, and then nothing is written. show, get and export never write.\n"
    "A file that fails to load is reported and its defaults are used, as the settings window does.\n";

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream& in) {
    CLI::App app{"Shows and changes the quorvel game's settings (system/config.dat and\n"
                 "system/config2.dat of the game folder), as the settings window does.",
                 kProgram};
    app.footer(std::string("\n") + ValueSyntaxHelp() + "\n" + kFooter);
    app.require_subcommand(1, 1);
    app.fallthrough();  // --dir also after the command
    app.set_version_flag("--version", std::string(kProgram) + " " + QV_VERSION_TEXT,
                         "Print the version and exit");
    std::string folder = ".";
    app.add_option("--dir", folder,
                   "The game's folder, the one that holds the system folder (default: the current "
                   "folder)")
        ->type_name("GAME_DIR");

    bool json = false;
    CLI::App* show = app.add_subcommand("show", "Print every setting with its value (writes nothing)");
    show->add_flag("--json", json, "Print the same as a JSON object of name: text");
    show->footer("\nExample: quorvel-cfg --dir ~/games/quorvel show");

    std::string getName;
    CLI::App* get = app.add_subcommand("get", "Print one setting's value as show does (writes nothing)");
    get->add_option("NAME", getName, "A setting name as show lists it")->required();
    get->footer("\nExamples: quorvel-cfg get FullScreen; quorvel-cfg get key.1.up");

    std::vector<std::string> assignments;
    CLI::App* set = app.add_subcommand(
        "set", "Change settings through the settings record's setters, then write both files");
    set->add_option("assignments", assignments, "One or more NAME=VALUE")
        ->type_name("NAME=VALUE")
        ->required();
    set->footer(std::string("\nExamples: quorvel-cfg set FullScreen=1 UseDirectSound=0\n"
                            "          quorvel-cfg set key.1.A=Z 'key.1.B=左Shift' pad.3.B=12 "
                            "player.pad2=PLAYER3\n"
                            "Every argument is checked before anything is written; each setting's "
                            "stored value is printed.\n\n") +
                ValueSyntaxHelp());

    std::vector<std::string> parts;
    CLI::App* reset = app.add_subcommand("reset", "Put settings back to their defaults, then write both files");
    reset->add_option("WHAT", parts, "all (the default), keys, pads, players or flags; several may be given")
        ->check(CLI::IsMember({"all", "keys", "pads", "players", "flags"}));
    reset->footer("\nflags keeps the bits the game owns (flags1.passthrough, flags2.passthrough, "
                  "extra1 to extra3), as the settings window's reset does.");

    CLI::App* exportCommand =
        app.add_subcommand("export", "Print the whole record as JSON, every bit (writes nothing)");
    exportCommand->footer("\nExample: quorvel-cfg export > settings.json\n"
                          "Each member holds a setting's number as set takes it: a key code, a pad "
                          "button 1 to 12, a player 1 to 6, a flag field's value.");

    std::string importFile;
    CLI::App* importCommand =
        app.add_subcommand("import", "Write the record given as JSON (as export prints it) to both files");
    importCommand->add_option("FILE", importFile, "The JSON file, or - for standard input")->required();
    importCommand->footer("\nExample: quorvel-cfg import settings.json\n"
                          "The document must hold every member of an export; the load results may be "
                          "left out.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help or --version
        app.exit(e, out, err);
        out.flush();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        if (app.get_subcommands().empty()) {
            // CLI11 would only say a command is missing; name the word it did not know.
            for (int i = 1; i < argc; ++i) {
                const std::string word = argv[i];
                if (word == "--dir")
                    ++i;
                else if (!word.empty() && word[0] != '-')
                    return Fail(err, "unknown command '" + word +
                                         "' (commands: show, get, set, reset, export, import)");
            }
        }
        return Fail(err, std::string(e.what()) + " (see quorvel-cfg --help)");
    }

    // Everything the command brings is checked before the folder is touched.
    const Setting* getSetting = nullptr;
    if (get->parsed()) {
        getSetting = FindSetting(getName);
        if (!getSetting)
            return Fail(err, "unknown setting '" + getName + "' ('quorvel-cfg show' lists every name)");
    }
    std::vector<Assignment> changes;
    for (const std::string& argument : assignments) {
        Assignment change;
        std::string error;
        if (!ParseAssignment(argument, change, error))
            return Fail(err, error);
        changes.push_back(change);
    }
    CConfigData imported{CConfigData::NoLoad{}};
    imported.KeepFilesOnDestroy();
    if (importCommand->parsed()) {
        std::string text;
        if (importFile == "-") {
            if (!ReadAll(in, text))
                return Fail(err, "cannot read standard input");
        } else {
            std::ifstream file(fs::u8path(importFile), std::ios::binary);
            if (!file || !ReadAll(file, text))
                return Fail(err, "cannot read '" + importFile + "'");
        }
        std::string error;
        if (!ImportJson(text, imported, error))
            return Fail(err, (importFile == "-" ? std::string("standard input") : importFile) + ": " + error);
    }

    const fs::path root = fs::u8path(folder);
    std::error_code ec;
    if (!fs::is_directory(root / "system", ec))
        return Fail(err, "'" + folder + "' has no system folder: give the game's folder with --dir");
    CCurrentDirectory inFolder(root, ec);
    if (ec)
        return Fail(err, "cannot enter '" + folder + "': " + ec.message());

    if (importCommand->parsed())
        return SaveBoth(imported, err);

    const std::unique_ptr<CConfigData> record = LoadRecord(err);
    if (show->parsed()) {
        if (json)
            out << ShowJson(*record);
        else
            ShowText(*record, out);
    } else if (get->parsed()) {
        out << TextOf(*record, *getSetting) << "\n";
    } else if (exportCommand->parsed()) {
        out << ExportJson(*record);
    } else if (set->parsed()) {
        for (const Assignment& change : changes)
            Apply(*record, change);
        const int status = SaveBoth(*record, err);
        if (status == kExitOk) {
            for (const Assignment& change : changes)
                out << change.setting->name << " = " << TextOf(*record, *change.setting) << "\n";
        }
        out.flush();
        return status;
    } else if (reset->parsed()) {
        auto wants = [&parts](const char* part) {
            for (const std::string& p : parts) {
                if (p == part || p == "all")
                    return true;
            }
            return parts.empty();
        };
        if (wants("keys"))
            record->SetDefaultKeys();
        if (wants("pads"))
            record->SetDefaultPads();
        if (wants("players"))
            record->SetDefaultPlayers();
        if (wants("flags"))
            record->SetDefaultFlags();
        return SaveBoth(*record, err);
    }
    out.flush();
    return kExitOk;
}

}  // namespace qvcli
