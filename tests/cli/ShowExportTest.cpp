// show and export of crafted files: what the files hold, named and readable, and
// never a byte written.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/CliRun.h"

namespace {

using Values = std::map<std::string, std::string>;

// Checks only the names given, so extra entries in the show map are ignored. The ASSERT returns
// from this helper alone: a missing name stops the comparison of the remaining names, while the
// calling test goes on.
void ExpectValues(const Values& shown, const Values& expected) {
    for (const auto& [name, value] : expected) {
        auto it = shown.find(name);
        ASSERT_NE(it, shown.end()) << name << " missing from show";
        EXPECT_EQ(it->second, value) << name;
    }
}

// This is the exact stdout of export when neither file loads: two-space indent, a trailing
// newline, and the names in this order. Keys are the stored codes in decimal (38 is the 0x26 that
// show prints for key.1.up), while pads and players are one-based, as show names them. There are
// 78 members. That is the 80 of show minus the whole flags1 and flags2 words, which export carries
// only as their pass-through parts.
const char kDefaultExport[] = R"({
  "ConfigLoaded": 0,
  "Config2Loaded": 0,
  "key.1.up": 38,
  "key.2.up": 87,
  "key.1.down": 40,
  "key.2.down": 83,
  "key.1.left": 37,
  "key.2.left": 65,
  "key.1.right": 39,
  "key.2.right": 68,
  "key.1.A": 49,
  "key.2.A": 90,
  "key.1.B": 50,
  "key.2.B": 88,
  "key.1.C": 51,
  "key.2.C": 67,
  "key.1.D": 52,
  "key.2.D": 86,
  "pad.1.A": 1,
  "pad.2.A": 1,
  "pad.3.A": 1,
  "pad.4.A": 1,
  "pad.5.A": 1,
  "pad.6.A": 1,
  "pad.1.B": 2,
  "pad.2.B": 2,
  "pad.3.B": 2,
  "pad.4.B": 2,
  "pad.5.B": 2,
  "pad.6.B": 2,
  "pad.1.C": 3,
  "pad.2.C": 3,
  "pad.3.C": 3,
  "pad.4.C": 3,
  "pad.5.C": 3,
  "pad.6.C": 3,
  "pad.1.D": 4,
  "pad.2.D": 4,
  "pad.3.D": 4,
  "pad.4.D": 4,
  "pad.5.D": 4,
  "pad.6.D": 4,
  "player.keyboard1": 1,
  "player.keyboard2": 2,
  "player.pad1": 1,
  "player.pad2": 2,
  "player.pad3": 3,
  "player.pad4": 4,
  "player.pad5": 5,
  "player.pad6": 6,
  "SmallScreen": 0,
  "FullScreen": 0,
  "TextureFormat": 25,
  "DeviceType": 1,
  "Option6": 0,
  "NoAlphaTest": 0,
  "DebugMode": 0,
  "ShowSearchResults": 1,
  "PlayOpening": 0,
  "NumberSetting": 60,
  "SettingA": 2,
  "SettingB": 2,
  "SettingC": 4,
  "PointLimitBreak": 0,
  "UseDirectInput": 1,
  "UseDirectSound": 1,
  "UseDirectShow": 1,
  "LogOutput": 1,
  "IgnoreErrors": 0,
  "ScreenshotFormat": 0,
  "LogInfo": 0,
  "LogDebug": 0,
  "LogWarning": 0,
  "flags1.passthrough": 0,
  "flags2.passthrough": 0,
  "extra1": 0,
  "extra2": 0,
  "extra3": 0
}
)";

// With no files at all, a read command warns once per file, config.dat before config2.dat. It
// still exits 0 and works on the defaults.
TEST(ShowExport, MissingFilesShowDefaultsWarnAndCreateNothing) {
    GameDir dir;
    const CliResult shown = RunCfg({"show"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, "quorvel-cfg: 警告: system/config.dat の読み込みに失敗しました\n"
                         "quorvel-cfg: 警告: system/config2.dat の読み込みに失敗しました\n");
    ExpectValues(ShowValues(shown.out), {{"ConfigLoaded", "0 (load failed, defaults in use)"},
                                         {"key.1.up", "0x26 ↑"},
                                         {"key.2.up", "0x57 W"},
                                         {"key.1.left", "0x25 ←"},
                                         {"key.1.A", "0x31 1"},
                                         {"key.2.D", "0x56 V"},
                                         {"pad.1.A", "ボタン1"},
                                         {"pad.6.D", "ボタン4"},
                                         {"player.keyboard2", "PLAYER2"},
                                         {"player.pad6", "PLAYER6"},
                                         {"TextureFormat", "25 (A1R5G5B5)"},
                                         {"DeviceType", "1 (HAL)"},
                                         {"NumberSetting", "60"},
                                         {"SettingA", "2"},
                                         {"SettingB", "2"},
                                         {"SettingC", "4"},
                                         {"ShowSearchResults", "1"},
                                         {"LogOutput", "1"},
                                         {"UseDirectShow", "1"},
                                         {"ScreenshotFormat", "0 (JPEG)"},
                                         {"flags1", "0x8225E200"},
                                         {"flags2", "0x00000000"},
                                         {"flags1.passthrough", "0x00000000"},
                                         {"extra3", "0x00000000"}});
    // The 80 names are made up as follows: 2 load states, 16 keys (8 for each keyboard), 24 pad
    // entries (4 buttons by 6 pads) and 8 players. Then come 23 named flag fields, the two
    // pass-through masks with the three extra words, and the two whole flag words.
    EXPECT_EQ(ShowValues(shown.out).size(), 2u + 16 + 24 + 8 + 23 + 5 + 2);

    const CliResult exported = RunCfg({"export"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out, kDefaultExport);
    // A lowercase button letter resolves too. The default for pad.3.C is stored as 2 and reads as
    // ボタン3.
    EXPECT_EQ(RunCfg({"get", "pad.3.c"}).out, "ボタン3\n");
    // Show, export and get never write the defaults back, unlike set after a failed load.
    EXPECT_FALSE(dir.Exists("config.dat"));
    EXPECT_FALSE(dir.Exists("config2.dat"));
}

TEST(ShowExport, EveryFlagBitSet) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    // All five words of config2.dat are fully set. Every field therefore reads its highest raw
    // value, not what its setter would allow.
    dir.Write("config2.dat", Config2(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF));
    const DiskState before = ReadDisk(dir);
    const CliResult shown = RunCfg({"show"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, "");
    // Fields are read as stored, with no setter clamp: NumberSetting shows the full 127 although
    // set caps it at 99. DeviceType prints one more than its field (REF stores 1 and prints 2), so
    // 4 here. TextureFormat's field holds the 3 that set writes for 21. The DirectX entries read 0
    // because a set bit forbids them.
    ExpectValues(ShowValues(shown.out), {{"ConfigLoaded", "1 (loaded)"},
                                         {"Config2Loaded", "1 (loaded)"},
                                         {"SmallScreen", "1"},
                                         {"FullScreen", "1"},
                                         {"TextureFormat", "21 (A8R8G8B8)"},
                                         {"DeviceType", "4 (no device type)"},
                                         {"Option6", "1"},
                                         {"NoAlphaTest", "1"},
                                         {"DebugMode", "1"},
                                         {"ShowSearchResults", "1"},
                                         {"PlayOpening", "1"},
                                         {"NumberSetting", "127"},
                                         {"SettingA", "4"},
                                         {"SettingB", "7"},
                                         {"SettingC", "7"},
                                         {"PointLimitBreak", "1"},
                                         {"UseDirectInput", "0"},
                                         {"UseDirectSound", "0"},
                                         {"UseDirectShow", "0"},
                                         {"LogOutput", "1"},
                                         {"IgnoreErrors", "1"},
                                         {"ScreenshotFormat", "3 (no format)"},
                                         {"LogInfo", "1"},
                                         {"LogDebug", "1"},
                                         {"LogWarning", "1"},
                                         {"flags1.passthrough", "0x08000000"},
                                         {"flags2.passthrough", "0xFFFFFFC0"},
                                         {"extra1", "0xFFFFFFFF"},
                                         {"flags1", "0xFFFFFFFF"}});

    // Export gives the same numbers that lead show's texts. The pass-through masks come out as
    // unsigned numbers: bit 27 alone for flags1, and bits 6 to 31 for flags2.
    const auto exported = nlohmann::json::parse(RunCfg({"export"}).out);
    EXPECT_EQ(exported["TextureFormat"], 21);
    EXPECT_EQ(exported["DeviceType"], 4);
    EXPECT_EQ(exported["SettingA"], 4);
    EXPECT_EQ(exported["NumberSetting"], 127);
    EXPECT_EQ(exported["UseDirectSound"], 0);
    EXPECT_EQ(exported["ScreenshotFormat"], 3);
    EXPECT_EQ(exported["flags1.passthrough"], 0x08000000u);
    EXPECT_EQ(exported["flags2.passthrough"], 0xFFFFFFC0u);
    EXPECT_EQ(exported["extra2"], 0xFFFFFFFFu);
    // Neither show nor export changed a byte of either file.
    EXPECT_TRUE(ReadDisk(dir) == before);
}

TEST(ShowExport, OddPassThroughBitsAloneInTheFlagWords) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    // flags1 holds only its pass-through bit 27, and flags2 only pass-through bits (0x40 leaves
    // bits 0 to 5 clear). So every named field reads its zero state: the DirectX entries 1,
    // TextureFormat 25, DeviceType 1 and SettingA 1. flags2 equals its pass-through part.
    dir.Write("config2.dat", Config2(0x08000000, 0xABCDEF40, 0x11111111, 0x80000000, 0x0000BEEF));
    const Values shown = ShowValues(RunCfg({"show"}).out);
    ExpectValues(shown, {{"flags1.passthrough", "0x08000000"},
                         {"flags2.passthrough", "0xABCDEF40"},
                         {"extra1", "0x11111111"},
                         {"extra2", "0x80000000"},
                         {"extra3", "0x0000BEEF"},
                         {"PointLimitBreak", "0"},
                         {"LogOutput", "0"},
                         {"UseDirectInput", "1"},
                         {"TextureFormat", "25 (A1R5G5B5)"},
                         {"DeviceType", "1 (HAL)"},
                         {"SettingA", "1"},
                         {"NumberSetting", "0"},
                         {"IgnoreErrors", "0"},
                         {"LogWarning", "0"},
                         {"flags2", "0xABCDEF40"}});
    const auto exported = nlohmann::json::parse(RunCfg({"export"}).out);
    EXPECT_EQ(exported["flags2.passthrough"], 0xABCDEF40u);
    EXPECT_EQ(exported["extra3"], 0xBEEFu);
    // Names match without regard to case, and extra words print as eight hex digits.
    EXPECT_EQ(RunCfg({"get", "EXTRA2"}).out, "0x80000000\n");
}

TEST(ShowExport, CodesBeyondTheTablesAreShownAsStored) {
    GameDir dir;
    Bytes config = DefaultConfig();
    PutWord(config, 0, 0xBA);        // key.1.up: a punctuation key, past the name table
    PutWord(config, 4, 0x141);       // key.2.up: only the low byte names it
    PutWord(config, 8, 0);           // key.1.down: no key
    PutWord(config, 12, 0xFFFFFFFF); // key.2.down
    PutWord(config, 64, 12);         // pad.1.A: one past ボタン12
    PutWord(config, 68, 0xFFFFFFFF); // pad.2.A: -1
    PutWord(config, 160, 6);         // player.keyboard1: one past PLAYER6
    PutWord(config, 164, 0x80000000);
    dir.Write("config.dat", config);
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    const DiskState before = ReadDisk(dir);
    // Key words print two hex digits when they fit a byte and eight otherwise, and are named by
    // their low byte, so 0x141 is named A. A code with no name prints エラー and zero prints ?. Pads
    // and players print the stored value plus one: 12 gives 13, 0xFFFFFFFF read as -1 gives 0, and
    // 0x80000000, which is -2147483648, gives -2147483647.
    ExpectValues(ShowValues(RunCfg({"show"}).out),
                 {{"key.1.up", "0xBA エラー"},
                  {"key.2.up", "0x00000141 A"},
                  {"key.1.down", "0x00 ?"},
                  {"key.2.down", "0xFFFFFFFF エラー"},
                  {"pad.1.A", "13 (no such button)"},
                  {"pad.2.A", "0 (no such button)"},
                  {"player.keyboard1", "7 (no such player)"},
                  {"player.keyboard2", "-2147483647 (no such player)"}});
    // Export keeps keys as the raw unsigned word, 0xFFFFFFFF included, but adds one to pads and
    // players just as show does.
    const auto exported = nlohmann::json::parse(RunCfg({"export"}).out);
    EXPECT_EQ(exported["key.1.up"], 0xBA);
    EXPECT_EQ(exported["key.2.up"], 0x141);
    EXPECT_EQ(exported["key.2.down"], 0xFFFFFFFFu);
    EXPECT_EQ(exported["pad.1.A"], 13);
    EXPECT_EQ(exported["pad.2.A"], 0);
    EXPECT_EQ(exported["player.keyboard2"], -2147483647);
    EXPECT_TRUE(ReadDisk(dir) == before);
}

// Only config2.dat exists, so the config part holds the defaults. Its warning goes to stderr,
// which leaves stdout as pure JSON for the parser.
TEST(ShowExport, JsonShowHoldsTheSameTextsAsTheTextShow) {
    GameDir dir;
    dir.Write("config2.dat", Config2(0xFFFFFFFF, 0x12345678));
    const Values text = ShowValues(RunCfg({"show"}).out);
    const CliResult json = RunCfg({"show", "--json"});
    EXPECT_EQ(json.status, 0);
    // ordered_json keeps the members in output order, so the first name can be checked below. Each
    // value must be the same string that the text show prints.
    const auto document = nlohmann::ordered_json::parse(json.out);
    ASSERT_EQ(document.size(), text.size());
    for (const auto& member : document.items())
        EXPECT_EQ(member.value().get<std::string>(), text.at(member.key())) << member.key();
    EXPECT_EQ(document.begin().key(), "ConfigLoaded");
}

TEST(ShowExport, OneWarningForTheOneFileThatFailed) {
    GameDir dir;
    dir.Write("config.dat", Bytes(191, 0)); // one byte short
    dir.Write("config2.dat", Config2(kDefaultFlags1 | 2, 0));
    const CliResult got = RunCfg({"get", "key.1.up"});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, "0x26 ↑\n"); // the defaults, not the zeros that were read
    EXPECT_EQ(got.err, "quorvel-cfg: 警告: system/config.dat の読み込みに失敗しました\n");
    EXPECT_EQ(RunCfg({"get", "FullScreen"}).out, "1\n");
    // A get after a failed load leaves the short file at its length.
    EXPECT_EQ(dir.Read("config.dat").size(), 191u);
}

TEST(ShowExport, HelpForEveryCommandWritesNothing) {
    GameDir dir;
    const struct {
        std::vector<std::string> args;
        const char* usage;
    } cases[] = {
        {{"--help"}, "Usage: quorvel-cfg [OPTIONS] SUBCOMMAND"},
        {{"show", "--help"}, "Usage: quorvel-cfg show"},
        {{"get", "--help"}, "Usage: quorvel-cfg get"},
        {{"set", "--help"}, "Usage: quorvel-cfg set"},
        {{"reset", "--help"}, "Usage: quorvel-cfg reset"},
        {{"export", "--help"}, "Usage: quorvel-cfg export"},
        {{"import", "-h"}, "Usage: quorvel-cfg import"},
    };
    // Each command's help, including import's short -h, goes to stdout with status 0 and nothing
    // on stderr. Only the usage line is matched; the rest of the text is not checked.
    for (const auto& c : cases) {
        const CliResult help = RunCfg(c.args);
        EXPECT_EQ(help.status, 0) << c.usage;
        EXPECT_NE(help.out.find(c.usage), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
    }
    // set's help must spell out the full key name pattern, both sets and all eight directions and
    // buttons.
    EXPECT_NE(RunCfg({"set", "--help"}).out.find("key.<1|2>.<up|down|left|right|A|B|C|D>"),
              std::string::npos);
    // Asking for help created neither file in the game directory.
    EXPECT_FALSE(dir.Exists("config.dat"));
    EXPECT_FALSE(dir.Exists("config2.dat"));
}

} // namespace
