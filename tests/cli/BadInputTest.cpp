// Every bad input: one line on stderr naming the culprit, status 2, nothing on
// stdout, and both files exactly as they were (tails included). Hostile ones too:
// numbers no double holds, documents nested without end, inputs without end,
// files that are folders, devices or FIFOs, paths too long.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <nlohmann/json.hpp>

#include "tests/cli/CliRun.h"

namespace {

using Json = nlohmann::ordered_json;

// One invocation that must fail with status 2.
struct BadCase {
    std::vector<std::string> args;
    std::string culprit; // must appear in the message
    // Fed to the tool as standard input, unless change is set, in which case change builds the
    // input instead.
    std::string input = "";
    // For imports: standard input is then the folder's own export with this change.
    std::function<void(Json&)> change = nullptr;
    // Makes what the arguments name, in the current directory (the game folder).
    std::function<void()> prepare = nullptr;
};

// googletest picks up this overload to print a case readably in failure messages.
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const std::string& arg : c.args)
        *os << arg << " ";
    *os << "(" << c.culprit << ")";
}

// Both files get non-default contents and are brought to fixed lengths, with any added bytes set
// to a distinct fill. A rejected command that rewrote or trimmed them would then change the disk
// snapshot.
void WriteOddFiles(const GameDir& dir) {
    Bytes config = DefaultConfig();
    PutWord(config, 0, 0xBA);
    config.resize(200, 0xEE);
    Bytes config2 = Config2(0x8BADF00D, 0xCAFEBABE, 1, 2, 3);
    config2.resize(40, 0xDD);
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);
}

// The order matters. The snapshot is taken after prepare, so whatever prepare makes is part of the
// baseline. The export that builds the input runs after the snapshot, so that export must also
// leave the disk unchanged.
void ExpectRejectedUntouched(const BadCase& c) {
    GameDir dir;
    WriteOddFiles(dir);
    if (c.prepare)
        c.prepare();
    const DiskState before = ReadDisk(dir);
    std::string input = c.input;
    if (c.change) {
        // Exporting from the same folder gives a document that would import as is; change then
        // breaks exactly one thing in it.
        auto document = Json::parse(RunCfg({"export"}).out);
        c.change(document);
        input = document.dump();
    }
    const CliResult result = RunCfg(c.args, input);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find(c.culprit), std::string::npos) << result.err;
    // rfind with position 0 acts as a starts-with test for the program-name prefix.
    EXPECT_EQ(result.err.rfind("quorvel-cfg: ", 0), 0u) << result.err;
    EXPECT_TRUE(ReadDisk(dir) == before);
}

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, RejectedWithoutTouchingTheFiles) {
    ExpectRejectedUntouched(GetParam());
}

// The case with two assignments, where only the second is bad, requires that the first is not
// stored either, since the disk must stay as it was.
const BadCase kBadCommandLines[] = {
    {{"set", "FullScren=1"}, "'FullScren'"},
    {{"set", "FullScreen"}, "'FullScreen' is not NAME=VALUE"},
    {{"set", "FullScreen=maybe"}, "'maybe' for FullScreen"},
    {{"set", "FullScreen="}, "'' for FullScreen"},
    {{"set", "FullScreen=1", "key.1.up=NoSuchKey"}, "'NoSuchKey' for key.1.up"}, // no half writes
    {{"set", "key.1.up=0x00"}, "'0x00' for key.1.up"}, // "0" alone is the 0 key
    {{"set", "key.1.up=256"}, "'256' for key.1.up"},
    {{"set", "key.1.up=?"}, "'?' for key.1.up"},
    {{"set", "key.1.up=エラー"}, "'エラー' for key.1.up"},
    {{"set", "key.3.up=W"}, "'key.3.up'"},
    {{"set", "pad.1.A=13"}, "'13' for pad.1.A"},
    {{"set", "pad.1.A=0"}, "'0' for pad.1.A"},
    {{"set", "pad.7.A=1"}, "'pad.7.A'"},
    {{"set", "player.pad1=0"}, "'0' for player.pad1"},
    {{"set", "player.pad1=PLAYER7"}, "'PLAYER7' for player.pad1"},
    {{"set", "player.pad7=1"}, "'player.pad7'"},
    {{"set", "TextureFormat=22"}, "'22' for TextureFormat"},
    {{"set", "TextureFormat=3"}, "'3' for TextureFormat"},
    {{"set", "DeviceType=0"}, "'0' for DeviceType"},
    {{"set", "DeviceType=4"}, "'4' for DeviceType"},
    {{"set", "NumberSetting=0x100000000"}, "'0x100000000' for NumberSetting"},
    {{"set", "SettingA=1.5"}, "'1.5' for SettingA"},
    {{"set", "ScreenshotFormat=gif"}, "'gif' for ScreenshotFormat"},
    {{"set", "extra1=0"}, "'extra1'"},
    {{"set", "flags2.passthrough=0"}, "'flags2.passthrough'"},
    {{"set", "ConfigLoaded=1"}, "'ConfigLoaded'"},
    {{"set", "flags1=0"}, "'flags1'"},
    {{"set"}, "assignments"},
    {{"get", "Nope"}, "'Nope'"},
    {{"get"}, "NAME"},
    {{"reset", "everything"}, "everything"},
    {{"frobnicate"}, "unknown command 'frobnicate'"},
    {{"--dir", "x", "frobnicate", "--json"}, "unknown command 'frobnicate'"},
    {{}, "subcommand"},
    {{"show", "--colour"}, "--colour"},
    {{"--dir", "nowhere", "set", "FullScreen=1"},
     "cannot use 'nowhere' as the game folder: no such folder"},
    {{"--dir", "system", "show"}, "'system' has no system folder"},
    {{"--dir", "system/config.dat", "set", "FullScreen=1"},
     "'system/config.dat' as the game folder: not a folder"},
    {{"--dir", "game", "set", "FullScreen=1"},
     "'game/system' is not a folder",
     "",
     nullptr,
     [] {
         // The game folder exists but its system entry is a plain file.
         std::filesystem::create_directory("game");
         std::ofstream("game/system") << "a file";
     }},
    {{"set", "NumberSetting=18446744073709551616"},
     "'18446744073709551616' for NumberSetting: out of range"},
    {{"set", "key.1.up=99999999999999999999"}, "'99999999999999999999' for key.1.up: out of range"},
    {{"set", "pad.1.A=0"}, "'0' for pad.1.A: out of range"},
    {{"import", "missing.json"}, "'missing.json'"},
    {{"import"}, "FILE"},
};
INSTANTIATE_TEST_SUITE_P(Each, BadCommandLine, testing::ValuesIn(kBadCommandLines));

#ifndef _WIN32
// POSIX path limits: a name longer than a folder entry may be, a path longer
// than the system takes.
std::vector<BadCase> BadPaths() {
    // 3000 repetitions of "a/" make a 6000-character path. Neither path exists, yet the message
    // must still blame the path's length.
    std::string deep;
    for (int i = 0; i < 3000; ++i)
        deep += "a/";
    return {
        {{"--dir", std::string(300, 'x'), "show"}, "as the game folder: the path is too long"},
        {{"--dir", deep, "set", "FullScreen=1"}, "as the game folder: the path is too long"},
    };
}
INSTANTIATE_TEST_SUITE_P(Paths, BadCommandLine, testing::ValuesIn(BadPaths()));
#endif

class BadImport : public testing::TestWithParam<BadCase> {};

TEST_P(BadImport, RejectedWithoutTouchingTheFiles) {
    ExpectRejectedUntouched(GetParam());
}

std::vector<BadCase> BadImports() {
    using J = Json;
    // The file name "-" makes import read standard input, as the expected messages show.
    const std::vector<std::string> in{"import", "-"};
    return {
        {in, "standard input: not JSON", "{"},
        {in, "not JSON", ""},
        {in, "expected a JSON object", "[1, 2]"},
        {in, "missing member 'key.1.up'", "", [](J& d) { d.erase("key.1.up"); }},
        {in, "missing member 'extra3'", "", [](J& d) { d.erase("extra3"); }},
        {in, "unknown member 'Fullscreen'", "", [](J& d) { d["Fullscreen"] = 1; }},
        {in, "unknown member 'flags1'", "", [](J& d) { d["flags1"] = 0; }},
        {in, "'FullScreen' is \"1\"", "", [](J& d) { d["FullScreen"] = "1"; }},
        {in, "'FullScreen' is true", "", [](J& d) { d["FullScreen"] = true; }},
        {in, "'FullScreen' is 1.0", "", [](J& d) { d["FullScreen"] = 1.0; }},
        {in, "'FullScreen' is 2", "", [](J& d) { d["FullScreen"] = 2; }},
        {in, "'UseDirectSound' is -1", "", [](J& d) { d["UseDirectSound"] = -1; }},
        {in, "'SettingA' is 0", "", [](J& d) { d["SettingA"] = 0; }},
        {in, "'NumberSetting' is 128", "", [](J& d) { d["NumberSetting"] = 128; }},
        {in, "'TextureFormat' is 0", "", [](J& d) { d["TextureFormat"] = 0; }},
        {in, "'DeviceType' is 5", "", [](J& d) { d["DeviceType"] = 5; }},
        {in, "'key.1.up' is -1", "", [](J& d) { d["key.1.up"] = -1; }},
        {in, "'key.1.up' is 4294967296", "", [](J& d) { d["key.1.up"] = 4294967296LL; }},
        {in, "'pad.1.A' is 2147483649", "", [](J& d) { d["pad.1.A"] = 2147483649LL; }},
        {in, "'flags1.passthrough' is 1", "", [](J& d) { d["flags1.passthrough"] = 1; }},
        {in, "'flags2.passthrough' is 63", "", [](J& d) { d["flags2.passthrough"] = 63; }},
        {in, "'ConfigLoaded' is 7", "", [](J& d) { d["ConfigLoaded"] = 7; }},
        {in, "'extra1' is 18446744073709551615, out of range", "",
         [](J& d) { d["extra1"] = 18446744073709551615ULL; }},
    };
}
INSTANTIATE_TEST_SUITE_P(Each, BadImport, testing::ValuesIn(BadImports()));

// Documents as no export looks, each stopped at its first fault without an
// abort, a deep recursion or unbounded memory.
std::vector<BadCase> HostileDocuments() {
    const std::vector<std::string> in{"import", "-"};
    // The export is taken from a scratch folder with default files, so the duplicate-member case
    // below is a complete, valid export plus one extra member.
    const std::string exported = [] {
        GameDir scratch;
        return RunCfg({"export"}).out;
    }();
    // Number cases sit just outside what a reader could hold: 1e400 exceeds any double, 1e-400
    // underflows, and 18446744073709551616 is one past the largest unsigned 64-bit value. 100000
    // unmatched brackets test nesting depth. The last two cases show the 1 MiB limit applies to
    // the raw input, even when the excess is only whitespace after a valid document.
    return {
        {in, "'FullScreen' is 1e400, out of range", R"({"FullScreen": 1e400})"},
        {in, "'FullScreen' is -1e400, out of range", R"({"FullScreen": -1e400})"},
        {in, "'FullScreen' is 1e-400, expected a whole number", R"({"FullScreen": 1e-400})"},
        {in, "'extra1' is 18446744073709551616, out of range: expected 0 to 4294967295",
         R"({"extra1": 18446744073709551616})"},
        {in, "'key.1.up' is -9223372036854775809, out of range",
         R"({"key.1.up": -9223372036854775809})"},
        {in, "'pad.1.A' is 1" + std::string(400, '0') + ", out of range",
         R"({"pad.1.A": 1)" + std::string(400, '0') + "}"},
        {in, "not JSON", "1e400"},
        {in, "duplicate member 'FullScreen'",
         R"({"FullScreen": 1, "SmallScreen": 0, "FullScreen": 0})"},
        {in, "duplicate member 'extra3'",
         exported.substr(0, exported.rfind('}')) + R"(, "extra3": 0})"},
        {in, "expected a JSON object", std::string(100000, '[') + std::string(100000, ']')},
        {in, "'FullScreen' is an array", R"({"FullScreen": )" + std::string(100000, '[')},
        {in, "'FullScreen' is an object", R"({"FullScreen": {"FullScreen": 1}})"},
        {in, "'FullScreen' is null", R"({"FullScreen": null})"},
        {in, "unknown member 'Full\\nScreen'", R"({"Full\nScreen": 1})"},
        {in, "unknown member 'Full\\x00Screen'", R"({"Full\u0000Screen": 1})"},
        {in, "not JSON", "{\"\xFF\xFE\": 1}"},
        {in, "not JSON", exported + "trailing"},
        {in, "standard input is larger than 1 MiB", std::string(1024 * 1024 + 1, ' ')},
        {in, "standard input is larger than 1 MiB", exported + std::string(2 * 1024 * 1024, ' ')},
    };
}
INSTANTIATE_TEST_SUITE_P(Hostile, BadImport, testing::ValuesIn(HostileDocuments()));

// Whatever import is pointed at, it never hangs and never reads without bound.
std::vector<BadCase> HostileImportFiles() {
    // Each of these names something import must refuse before it reads a whole file, or before it
    // blocks.
    std::vector<BadCase> cases = {
        {{"import", "."}, "'.' is a folder, not a file"},
        {{"import", "system"}, "'system' is a folder, not a file"},
        {{"import", "big.json"},
         "'big.json' is larger than 1 MiB",
         "",
         nullptr,
         [] { std::ofstream("big.json") << std::string(2 * 1024 * 1024, ' '); }},
    };
#ifndef _WIN32
    // Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends, so both
    // must be recognised from the file type.
    const std::vector<BadCase> posix = {
        {{"import", "fifo"},
         "'fifo' is a FIFO, not a file",
         "",
         nullptr,
         [] { mkfifo("fifo", 0644); }},
        {{"import", "/dev/zero"}, "'/dev/zero' is a device, not a file"},
        {{"import", "/dev/null"}, "'/dev/null' is a device, not a file"},
        // Reports a size of 0 and has contents.
        {{"import", "/proc/self/status"}, "/proc/self/status: not JSON"},
        // 16 GiB that take no disk: read as far as the limit only.
        {{"import", "sparse.json"},
         "'sparse.json' is larger than 1 MiB",
         "",
         nullptr,
         [] {
             // The temporary stream creates an empty file, and resize_file then extends it without
             // writing any data.
             std::ofstream("sparse.json");
             std::filesystem::resize_file("sparse.json", 16ull << 30);
         }},
    };
    cases.insert(cases.end(), posix.begin(), posix.end());
#endif
    return cases;
}
// These cases go through the command-line suite because they name a file instead of supplying
// standard input.
INSTANTIATE_TEST_SUITE_P(Hostile, BadCommandLine, testing::ValuesIn(HostileImportFiles()));

} // namespace
