#include "cli/Cli.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/CurrentDirectory.h"
#include "cli/FolderLock.h"
#include "cli/ImportSource.h"
#include "cli/Patience.h"
#include "cli/RecordJson.h"
#include "cli/Settings.h"
#include "Version.h"
#include "config/ConfigData.h"
#include "config/SettingsFile.h"
#include "config/SignalHold.h"
#include "input/LanguageChoice.h"

namespace fs = std::filesystem;

namespace qvcli {

namespace {

const char kProgram[] = "quorvel-cfg";

// The window's own texts for a failed load and a failed save.
const char kConfigLoadFailed[] = "system/config.dat の読み込みに失敗しました";
const char kConfig2LoadFailed[] = "system/config2.dat の読み込みに失敗しました";
const char kConfigSaveFailed[] = "ファイル、system/config.dat の保存に失敗しました";
const char kConfig2SaveFailed[] = "ファイル、system/config2.dat の保存に失敗しました";

// One line whatever the message holds: a file name or a JSON key may carry a
// line break or other control characters, which are shown escaped.
std::string OneLine(const std::string& message) {
    std::string line;
    for (unsigned char c : message) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

int Fail(std::ostream& err, const std::string& message, int status = kExitBadInput) {
    err << kProgram << ": " << OneLine(message) << "\n";
    err.flush();
    return status;
}

// The record of the current folder's files, as the settings window would start
// with it, that never writes on its own: only an explicit save does. A file that
// another program holds open (Windows opens them unshared) is waited for: its
// failed load says nothing of its contents, and the defaults that stand in for it
// must never be written over it. Null when the wait ran out.
std::unique_ptr<CConfigData> LoadRecord(const CPatience& patience) {
    for (;;) {
        const unsigned busyBefore = SettingsFile::BusyRefusals();
        auto record = std::make_unique<CConfigData>();
        record->KeepFilesOnDestroy();
        if (SettingsFile::BusyRefusals() == busyBefore)
            return record;
        if (!patience.WaitAMoment())
            return nullptr;
    }
}

void WarnOfFailedLoads(const CConfigData& record, std::ostream& err) {
    if (record.ConfigLoaded == 0)
        err << kProgram << ": 警告: " << kConfigLoadFailed << "\n";
    if (record.Config2Loaded == 0)
        err << kProgram << ": 警告: " << kConfig2LoadFailed << "\n";
    err.flush();
}

// A settings file that is there but could not be read, as the last load met it,
// in words; empty when there is none. Missing, short and wrong-version files are
// not among them: their defaults are what the game would use too.
std::string UnreadableFile() {
    for (const char* name : {"config.dat", "config2.dat"}) {
        const std::string why = SettingsFile::WhyUnreadable(name);
        if (!why.empty())
            return SettingsFile::Folder() + "/" + name + " is there but cannot be read (" + why +
                   "); nothing written, so that its settings are not replaced by defaults";
    }
    return "";
}

const char kHeldOpen[] = "another program (the game?) kept the settings files open for too long; "
                         "nothing written, try again once it has closed";

// Both files, opened before either is written, with the ending signals held from
// the first open to the last close: a run never leaves one file new and the other
// old. A file another program holds open is waited for, the other one closed
// meanwhile (and removed again when this run made it). `saved` tells whether both
// were written.
int SaveBoth(const CConfigData& record, const CPatience& patience, std::ostream& err, bool& saved) {
    const SignalHold hold;
    for (;;) {
        const unsigned busyBefore = SettingsFile::BusyRefusals();
        SettingsFile config("config.dat", SettingsFile::Mode::Write);
        SettingsFile config2("config2.dat", SettingsFile::Mode::Write);
        if (config.IsOpen() && config2.IsOpen()) {
            const bool savedConfig = record.WriteConfig(config) != 0;
            const bool savedConfig2 = record.WriteConfig2(config2) != 0;
            if (!savedConfig)
                err << kProgram << ": えらー: " << kConfigSaveFailed << "\n";
            if (!savedConfig2)
                err << kProgram << ": えらー: " << kConfig2SaveFailed << "\n";
            err.flush();
            saved = savedConfig && savedConfig2;
            return saved ? kExitOk : kExitFailed;
        }
        if (SettingsFile::BusyRefusals() != busyBefore) {
            if (patience.WaitAMoment())
                continue;
            return Fail(err, kHeldOpen, kExitFailed);
        }
        if (!config.IsOpen())
            err << kProgram << ": えらー: " << kConfigSaveFailed << "\n";
        if (!config2.IsOpen())
            err << kProgram << ": えらー: " << kConfig2SaveFailed << "\n";
        err.flush();
        return kExitFailed;
    }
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
    out << "game folder: " << (ec ? folder : here.u8string()) << "\n";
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

const char kFooter[] =
    "'quorvel-cfg COMMAND --help' tells more about each command.\n"
    "Exit status: 0 done; 1 a settings file or the output could not be written, or the game "
    "folder\n"
    "stayed busy (another run, or the game holding its files) for 10 seconds; 2 bad command, "
    "name,\n"
    "value, JSON or folder, and then nothing is written. show, get and export never write.\n"
    "Runs on one game folder take turns: no change of one is lost to another.\n"
    "A missing or damaged file is reported and its defaults are used, as the settings window "
    "does;\n"
    "one that is there but cannot be read stops set, reset and import with nothing written.\n";

// `saved`: both files were written.
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream& in,
        bool& saved) {
    CLI::App app{"Shows and changes the quorvel game's settings (system/config.dat and\n"
                 "system/config2.dat of the game folder), as the settings window does.",
                 kProgram};
    app.footer(std::string("\n") + ValueSyntaxHelp() + "\n" + kFooter);
    // Built for Windows, CLI11 would read "/x" as the option "x": a Unix absolute
    // path (import /tmp/settings.json under Wine) must stay a path.
    app.allow_windows_style_options(false);
    app.require_subcommand(1, 1);
    app.fallthrough(); // --dir also after the command
    app.set_version_flag("--version", std::string(kProgram) + " " + QV_VERSION_TEXT,
                         "Print the version and exit");
    std::string folder = ".";
    app.add_option("--dir", folder,
                   "The game's folder, the one that holds the system folder (default: the current "
                   "folder)")
        ->type_name("GAME_DIR");

    std::string lang;
    CLI::Option* langOption =
        app.add_option("--lang", lang,
                       "Print key names and pad buttons in English (en) or Japanese (ja, the "
                       "default); QUORVEL_CONFIG_LANG says the same. Names are read in both")
            ->type_name("en|ja");

    bool json = false;
    CLI::App* show =
        app.add_subcommand("show", "Print every setting with its value (writes nothing)");
    show->add_flag("--json", json, "Print the same as a JSON object of name: text");
    show->footer("\nExample: quorvel-cfg --dir ~/games/quorvel show");

    std::string getName;
    CLI::App* get =
        app.add_subcommand("get", "Print one setting's value as show does (writes nothing)");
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
    CLI::App* reset =
        app.add_subcommand("reset", "Put settings back to their defaults, then write both files");
    reset
        ->add_option("WHAT", parts,
                     "all (the default), keys, pads, players or flags; several may be given")
        ->check(CLI::IsMember({"all", "keys", "pads", "players", "flags"}));
    reset->footer("\nflags keeps the bits the game owns (flags1.passthrough, flags2.passthrough, "
                  "extra1 to extra3), as the settings window's reset does.");

    CLI::App* exportCommand =
        app.add_subcommand("export", "Print the whole record as JSON, every bit (writes nothing)");
    exportCommand->footer("\nExample: quorvel-cfg export > settings.json\n"
                          "Each member holds a setting's number as set takes it: a key code, a pad "
                          "button 1 to 12, a player 1 to 6, a flag field's value.");

    std::string importFile;
    CLI::App* importCommand = app.add_subcommand(
        "import", "Write the record given as JSON (as export prints it) to both files");
    importCommand->add_option("FILE", importFile, "The JSON file, or - for standard input")
        ->required();
    importCommand->footer(
        "\nExample: quorvel-cfg import settings.json\n"
        "The document must hold every member of an export once; the load results may "
        "be left out.\nAt most 1 MiB is read (an export is under 2 KB), and FILE must "
        "be a regular file.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) { // --help or --version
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

    // --lang first, then QUORVEL_CONFIG_LANG, as the settings window chooses; the window's
    // remembered choice lives in the Windows registry and is not asked here.
    const char* environment = std::getenv("QUORVEL_CONFIG_LANG");
    const CLanguageChoice choice = CLanguageChoice::Decide(
        {langOption->count() > 0 ? std::optional<std::string>(lang) : std::nullopt,
         environment && *environment ? std::optional<std::string>(environment) : std::nullopt,
         std::nullopt});
    if (choice.HasBadValue()) {
        if (choice.GetSource() == CLanguageChoice::Source::CommandLine)
            return Fail(err, "bad value '" + choice.BadValue() + "' for --lang: expected en or ja");
        err << kProgram << ": QUORVEL_CONFIG_LANG is '" << OneLine(choice.BadValue())
            << "', neither en nor ja: names are printed in Japanese\n";
    }
    const Language language = choice.GetLanguage();

    // Everything the command brings is checked before the folder is touched.
    const Setting* getSetting = nullptr;
    if (get->parsed()) {
        getSetting = FindSetting(getName);
        if (!getSetting)
            return Fail(err,
                        "unknown setting '" + getName + "' ('quorvel-cfg show' lists every name)");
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
        // Read from where the command was given, before the game folder is entered.
        std::string text;
        std::string error;
        const bool read = importFile == "-" ? ReadImportStream(in, text, error)
                                            : ReadImportFile(importFile, text, error);
        if (!read)
            return Fail(err, error);
        if (!ImportJson(text, imported, error))
            return Fail(err, (importFile == "-" ? std::string("standard input") : importFile) +
                                 ": " + error);
    }

    CCurrentDirectory inFolder;
    std::string reason;
    if (!inFolder.Enter(folder, reason))
        return Fail(err, "cannot use '" + folder + "' as the game folder: " + reason);
    std::error_code ec;
    const std::string systemFolder = SettingsFile::Folder();
    const fs::file_status system = fs::status(systemFolder, ec);
    if (!fs::exists(system)) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            return Fail(err, "cannot look into '" + folder + "': " + ec.message());
        // A folder that was deleted while a shell sat in it can still be entered.
        std::error_code linkError;
        if (fs::hard_link_count(".", linkError) == 0 && !linkError)
            return Fail(err, "cannot use '" + folder +
                                 "' as the game folder: no such folder (it was deleted)");
        return Fail(err,
                    "'" + folder + "' has no system folder: give the game's folder with --dir");
    }
    if (!fs::is_directory(system))
        return Fail(err, "'" + folder + "/" + systemFolder +
                             "' is not a folder: give the game's folder with --dir");

    const bool writes = set->parsed() || reset->parsed() || importCommand->parsed();
    const CPatience patience;
    CFolderLock lock;
    if (!lock.Acquire(writes ? CFolderLock::Use::Write : CFolderLock::Use::Read, patience, reason))
        return Fail(err, reason, kExitFailed);

    const std::unique_ptr<CConfigData> record = LoadRecord(patience);
    if (!record)
        return Fail(err, kHeldOpen, kExitFailed);
    if (writes) {
        const std::string unreadable = UnreadableFile();
        if (!unreadable.empty())
            return Fail(err, unreadable, kExitFailed);
    }
    if (importCommand->parsed()) // replaces every bit: what failed to load does not matter
        return SaveBoth(imported, patience, err, saved);
    WarnOfFailedLoads(*record, err);
    if (show->parsed()) {
        if (json)
            out << ShowJson(*record, language);
        else
            ShowText(*record, folder, language, out);
    } else if (get->parsed()) {
        out << TextOf(*record, *getSetting, language) << "\n";
    } else if (exportCommand->parsed()) {
        out << ExportJson(*record);
    } else if (set->parsed()) {
        for (const Assignment& change : changes)
            Apply(*record, change);
        const int status = SaveBoth(*record, patience, err, saved);
        if (status == kExitOk) {
            for (const Assignment& change : changes)
                out << change.setting->name << " = " << TextOf(*record, *change.setting, language)
                    << "\n";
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
        return SaveBoth(*record, patience, err, saved);
    }
    out.flush();
    return kExitOk;
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::istream& in) {
    int status;
    bool saved = false;
    try {
        status = Run(argc, argv, out, err, in, saved);
    } catch (const std::bad_alloc&) {
        status = Fail(err, "out of memory", kExitFailed);
    } catch (const std::exception& e) {
        status = Fail(err, std::string("stopped: ") + e.what(), kExitFailed);
    }
    // Whatever was printed must have arrived: a backup made with 'export > file'
    // on a full disk is no backup. A run that failed already said why.
    out.flush();
    if (!out && status == kExitOk) {
        const int cause = errno;
        return Fail(err,
                    std::string("cannot write to standard output") +
                        (cause ? std::string(": ") + std::strerror(cause) : "") +
                        (saved ? " (both settings files were written)" : ""),
                    kExitFailed);
    }
    return status;
}

} // namespace qvcli
