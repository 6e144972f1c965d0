/*
 * Turns argv into one Command with CLI11, then checks what the chosen subcommand brings before
 * anything touches the game folder. ReadCommandLine declares the top options and six subcommands,
 * each bound to a local or a Command field, and parses. It then settles the language from --lang
 * or the environment and fills the verb's own fields: the Setting for get, the parsed assignments
 * for set, the imported record for import. Each failure is one line on err through Fail and a
 * false return, so the caller never runs CarryOut.
 */
#include "cli/CommandLine.h"

#include <cstdlib>
#include <optional>
#include <ostream>

#include <CLI/CLI.hpp>

#include "Version.h"
#include "cli/ImportSource.h"
#include "cli/RecordJson.h"
#include "cli/Report.h"
#include "language/LanguageChoice.h"

namespace qvcli {

namespace {

// The exit-status text has to keep matching ExitStatus in Cli.h: 0 done, 1 a failed write or a
// busy folder, 2 bad input with nothing written.
const char kFooter[] =
    "'quorvel-cfg COMMAND --help' tells more about each command.\n"
    "Exit status: 0 done; 1 a settings file or the output could not be written, or the game "
    "folder\n"
    "stayed busy (another run, the settings window, or the game holding its files) for 10 "
    "seconds;\n"
    "2 bad command, name, value, JSON or folder, and then nothing is written. show, get and "
    "export\n"
    "never write. Runs on one game folder take turns, with each other and with the settings "
    "window:\n"
    "no run's change is lost to another's, and one made while the window is open is kept when "
    "it\n"
    "closes, unless the player changed the same setting in it.\n"
    "A missing or damaged file is reported and its defaults are used, as the settings window "
    "does;\n"
    "one that is there but cannot be read stops set, reset and import with nothing written.\n";

// The word the run did not know when CLI11 says only that a command is missing.
std::string UnknownCommand(int argc, const char* const* argv) {
    // Walks the words after the program name. --dir and --lang take the next word as their value,
    // so that word is skipped: "--dir games shwo" skips "games" and returns "shwo".
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--dir" || word == "--lang")
            ++i;
        else if (!word.empty() && word[0] != '-')
            return word;
    }
    // An empty result means no plain word was found, and the caller then passes on CLI11's own
    // message instead.
    return "";
}

} // namespace

// Returns true only after every check has passed and `command` is fully filled; `status` is then
// left as the caller set it.
bool ReadCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     std::istream& in, Command& command, int& status) {
    CLI::App app{"Shows and changes the quorvel game's settings (system/config.dat and\n"
                 "system/config2.dat of the game folder), as the settings window does.",
                 kProgram};
    // The top-level help ends with the value syntax that set's help also prints, followed by the
    // exit statuses.
    app.footer(std::string("\n") + ValueSyntaxHelp() + "\n" + kFooter);
    // Built for Windows, CLI11 would read "/x" as the option "x": a Unix absolute
    // path (import /tmp/settings.json under Wine) must stay a path.
    app.allow_windows_style_options(false);
    // Exactly one subcommand must be given: none, or two, is a parse error.
    app.require_subcommand(1, 1);
    app.fallthrough(); // --dir also after the command
    app.set_version_flag("--version", std::string(kProgram) + " " + QV_VERSION_TEXT,
                         "Print the version and exit");
    app.add_option("--dir", command.folder,
                   "The game's folder, the one that holds the system folder (default: the current "
                   "folder)")
        ->type_name("GAME_DIR");

    // Used only when langOption->count() shows that --lang was given, so an absent option is told
    // apart from an empty one.
    std::string lang;
    CLI::Option* langOption =
        app.add_option("--lang", lang,
                       "Print key names and pad buttons in English (en) or Japanese (ja, the "
                       "default); QUORVEL_CONFIG_LANG says the same. Names are read in both")
            ->type_name("en|ja");

    CLI::App* show =
        app.add_subcommand("show", "Print every setting with its value (writes nothing)");
    show->add_flag("--json", command.json, "Print the same as a JSON object of name: text");
    show->footer("\nExample: quorvel-cfg --dir ~/games/quorvel show");

    std::string getName;
    CLI::App* get =
        app.add_subcommand("get", "Print one setting's value as show does (writes nothing)");
    get->add_option("NAME", getName, "A setting name as show lists it")->required();
    get->footer("\nExamples: quorvel-cfg get FullScreen; quorvel-cfg get key.1.up");

    // Each NAME=VALUE word lands here untouched; ParseAssignment checks them after the parse,
    // further below.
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

    CLI::App* reset =
        app.add_subcommand("reset", "Put settings back to their defaults, then write both files");
    // An empty list is allowed and resets everything, because ResetParts treats no parts like all.
    // CLI11 refuses any word outside the five.
    reset
        ->add_option("WHAT", command.parts,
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
    // Marked required, so import without FILE is a parse error and standard input is read only
    // when FILE is "-".
    importCommand->add_option("FILE", importFile, "The JSON file, or - for standard input")
        ->required();
    importCommand->footer(
        "\nExample: quorvel-cfg import settings.json\n"
        "The document must hold every member of an export once; the load results may "
        "be left out.\nAt most 1 MiB is read (an export is under 2 KB), and FILE must "
        "be a regular file.");

    try {
        // CLI11 reports --help, --version and every parse failure by throwing; each case is
        // handled below.
        app.parse(argc, argv);
    } catch (const CLI::Success& e) { // --help or --version
        // app.exit prints the help or version text to `out`. Returning false ends the run with
        // status 0 and nothing carried out.
        app.exit(e, out, err);
        out.flush();
        status = kExitOk;
        return false;
    } catch (const CLI::ParseError& e) {
        // Only when no subcommand was recognised is the first plain word named as an unknown
        // command. Otherwise CLI11's message is passed on with a pointer to --help.
        const std::string unknown = app.get_subcommands().empty() ? UnknownCommand(argc, argv) : "";
        status = Fail(err, unknown.empty() ? std::string(e.what()) + " (see quorvel-cfg --help)"
                                           : "unknown command '" + unknown +
                                                 "' (commands: show, get, set, reset, export, "
                                                 "import)");
        return false;
    }

    // --lang first, then QUORVEL_CONFIG_LANG, as the settings window chooses; the window's
    // remembered choice lives in the Windows registry and is not asked here.
    const char* environment = std::getenv("QUORVEL_CONFIG_LANG");
    // Three sources in order of precedence: --lang, then QUORVEL_CONFIG_LANG, then nothing for the
    // remembered choice. An empty environment value counts as unset.
    const CLanguageChoice choice = CLanguageChoice::Decide(
        {langOption->count() > 0 ? std::optional<std::string>(lang) : std::nullopt,
         environment && *environment ? std::optional<std::string>(environment) : std::nullopt,
         std::nullopt});
    // A bad --lang ends the run. A bad environment value only warns, and the run goes on with the
    // language that Decide returned.
    if (choice.HasBadValue()) {
        if (choice.GetSource() == CLanguageChoice::Source::CommandLine) {
            status =
                Fail(err, "bad value '" + choice.BadValue() + "' for --lang: expected en or ja");
            return false;
        }
        // OneLine keeps a value holding a line break from splitting the warning over several
        // lines.
        err << kProgram << ": QUORVEL_CONFIG_LANG is '" << OneLine(choice.BadValue())
            << "', neither en nor ja: names are printed in Japanese\n";
    }
    command.language = choice.GetLanguage();

    // Exactly one subcommand was parsed, so this chain picks it, and the final else can only be
    // import.
    if (show->parsed()) {
        command.verb = Command::Verb::Show;
    } else if (get->parsed()) {
        command.verb = Command::Verb::Get;
        // A null result means the name is unknown, and the run ends before the folder is entered.
        command.setting = FindSetting(getName);
        if (!command.setting) {
            status = Fail(err, "unknown setting '" + getName +
                                   "' ('quorvel-cfg show' lists every name)");
            return false;
        }
    } else if (set->parsed()) {
        command.verb = Command::Verb::Set;
        // Every argument is parsed before any is applied. The first bad one ends the run, so a set
        // with one bad argument writes nothing.
        for (const std::string& argument : assignments) {
            Assignment change;
            std::string error;
            if (!ParseAssignment(argument, change, error)) {
                status = Fail(err, error);
                return false;
            }
            command.changes.push_back(change);
        }
    } else if (reset->parsed()) {
        command.verb = Command::Verb::Reset;
    } else if (exportCommand->parsed()) {
        command.verb = Command::Verb::Export;
    } else {
        command.verb = Command::Verb::Import;
        // Read from where the command was given, before the game folder is entered.
        std::string text;
        std::string error;
        // A FILE of "-" reads `in`; any other word goes to ReadImportFile. Either one fills
        // `error` when the text cannot be taken.
        const bool read = importFile == "-" ? ReadImportStream(in, text, error)
                                            : ReadImportFile(importFile, text, error);
        if (!read) {
            status = Fail(err, error);
            return false;
        }
        // The record is allocated only for import. CarryOut's import branch saves
        // *command.imported just as ImportJson left it.
        command.imported = std::make_unique<CConfigData>();
        if (!ImportJson(text, *command.imported, error)) {
            // The message names its source, "standard input" for "-", so a JSON error points at
            // the document it came from.
            status = Fail(err, (importFile == "-" ? std::string("standard input") : importFile) +
                                   ": " + error);
            return false;
        }
    }
    return true;
}

} // namespace qvcli
