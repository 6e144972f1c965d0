// set goes through the record's setters (their masking, clamping and DirectX
// sense), writes both files in place, and get and show then say what was stored.

#include <gtest/gtest.h>

#include "tests/cli/CliRun.h"

namespace {

// Files with something in every corner, so a set that touches more than its own
// field shows up: pass-through bits, extra words, and tails past both formats.
constexpr std::uint32_t kBase1 = kDefaultFlags1 | 0x08000000;
constexpr std::uint32_t kBase2 = 0xABCDEF40;
constexpr std::size_t kConfigTail = 8;
constexpr std::size_t kConfig2Tail = 12;

void WriteBaseFiles(const GameDir& dir) {
    Bytes config = DefaultConfig();
    for (std::size_t i = 0; i < kConfigTail; ++i)
        config.push_back(static_cast<std::uint8_t>(0xC0 + i));
    Bytes config2 = Config2(kBase1, kBase2, 0x11111111, 0x22222222, 0x33333333);
    for (std::size_t i = 0; i < kConfig2Tail; ++i)
        config2.push_back(static_cast<std::uint8_t>(0xE0 + i));
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);
}

enum File { kConfig, kConfig2 };

struct SetCase {
    const char* assignment;
    const char* name;   // canonical name, as set echoes it and show lists it
    const char* stored; // what get and show print afterwards
    File file;
    std::size_t offset; // the one word of that file that changes (or stays)
    std::uint32_t word;
};

constexpr std::size_t kFlags1 = 4, kFlags2 = 8;
constexpr std::size_t Key(int index) {
    return 4 * static_cast<std::size_t>(index);
}
constexpr std::size_t Pad(int index) {
    return 64 + 4 * static_cast<std::size_t>(index);
}
constexpr std::size_t Player(int index) {
    return 160 + 4 * static_cast<std::size_t>(index);
}

const SetCase kCases[] = {
    // one-bit switches: any nonzero number is 1
    {"FullScreen=2", "FullScreen", "1", kConfig2, kFlags1, kBase1 | 1u << 1},
    {"fullscreen=-1", "FullScreen", "1", kConfig2, kFlags1, kBase1 | 1u << 1},
    {"SmallScreen=on", "SmallScreen", "1", kConfig2, kFlags1, kBase1 | 1u},
    {"ShowSearchResults=off", "ShowSearchResults", "0", kConfig2, kFlags1, kBase1 & ~(1u << 9)},
    {"LogOutput=false", "LogOutput", "0", kConfig2, kFlags1, kBase1 & ~(1u << 31)},
    {"PointLimitBreak=yes", "PointLimitBreak", "1", kConfig2, kFlags1, kBase1 | 1u << 26},
    {"Option6=0x10", "Option6", "1", kConfig2, kFlags1, kBase1 | 1u << 6},
    {"IgnoreErrors=1", "IgnoreErrors", "1", kConfig2, kFlags2, kBase2 | 1u},
    {"LogInfo=1", "LogInfo", "1", kConfig2, kFlags2, kBase2 | 1u << 3},
    {"LogDebug=1", "LogDebug", "1", kConfig2, kFlags2, kBase2 | 1u << 4},
    {"LogWarning=1", "LogWarning", "1", kConfig2, kFlags2, kBase2 | 1u << 5},
    // DirectX: the value allows, the stored bit forbids
    {"UseDirectSound=0", "UseDirectSound", "0", kConfig2, kFlags1, kBase1 | 1u << 29},
    {"UseDirectInput=off", "UseDirectInput", "0", kConfig2, kFlags1, kBase1 | 1u << 28},
    {"UseDirectShow=5", "UseDirectShow", "1", kConfig2, kFlags1, kBase1},
    // multi-bit fields: the setters' masks and clamps
    {"ScreenshotFormat=7", "ScreenshotFormat", "3 (no format)", kConfig2, kFlags2,
     kBase2 | 3u << 1},
    {"ScreenshotFormat=png", "ScreenshotFormat", "1 (PNG)", kConfig2, kFlags2, kBase2 | 1u << 1},
    {"NumberSetting=19", "NumberSetting", "0", kConfig2, kFlags1, kBase1 & ~(0x7Fu << 11)},
    {"NumberSetting=20", "NumberSetting", "20", kConfig2, kFlags1,
     (kBase1 & ~(0x7Fu << 11)) | 20u << 11},
    {"NumberSetting=150", "NumberSetting", "99", kConfig2, kFlags1,
     (kBase1 & ~(0x7Fu << 11)) | 99u << 11},
    // Below 20 stores 0 as the help says, negative numbers included.
    {"NumberSetting=-1", "NumberSetting", "0", kConfig2, kFlags1, kBase1 & ~(0x7Fu << 11)},
    {"NumberSetting=-2147483648", "NumberSetting", "0", kConfig2, kFlags1, kBase1 & ~(0x7Fu << 11)},
    {"NumberSetting=4294967295", "NumberSetting", "99", kConfig2, kFlags1,
     (kBase1 & ~(0x7Fu << 11)) | 99u << 11},
    {"SettingA=4", "SettingA", "4", kConfig2, kFlags1, kBase1 | 3u << 18},
    {"SettingA=0", "SettingA", "4", kConfig2, kFlags1, kBase1 | 3u << 18},
    {"SettingA=5", "SettingA", "1", kConfig2, kFlags1, kBase1 & ~(3u << 18)},
    {"SettingB=9", "SettingB", "1", kConfig2, kFlags1, (kBase1 & ~(7u << 20)) | 1u << 20},
    {"SettingC=0xF", "SettingC", "7", kConfig2, kFlags1, kBase1 | 7u << 23},
    {"TextureFormat=21", "TextureFormat", "21 (A8R8G8B8)", kConfig2, kFlags1, kBase1 | 3u << 2},
    {"TextureFormat=D3DFMT_A4R4G4B4", "TextureFormat", "26 (A4R4G4B4)", kConfig2, kFlags1,
     kBase1 | 1u << 2},
    {"TextureFormat=a1r5g5b5", "TextureFormat", "25 (A1R5G5B5)", kConfig2, kFlags1, kBase1},
    {"DeviceType=REF", "DeviceType", "2 (REF)", kConfig2, kFlags1, kBase1 | 1u << 4},
    {"DeviceType=3", "DeviceType", "3 (SW)", kConfig2, kFlags1, kBase1 | 2u << 4},
    // keys: a name from the table (a lone digit is that digit's key) or a code
    {"key.1.up=左Shift", "key.1.up", "0xA0 左Shift", kConfig, Key(0), 0xA0},
    {"key.2.D=z", "key.2.D", "0x5A Z", kConfig, Key(15), 0x5A},
    {"KEY.1.a=f12", "key.1.A", "0x7B F12", kConfig, Key(8), 0x7B},
    {"key.1.B=1", "key.1.B", "0x31 1", kConfig, Key(10), 0x31},
    {"key.2.left=0x08", "key.2.left", "0x08 Back Space", kConfig, Key(5), 0x08},
    {"key.1.C=165", "key.1.C", "0xA5 右Alt", kConfig, Key(12), 0xA5},
    {"key.2.right=スペース", "key.2.right", "0x20 スペース", kConfig, Key(7), 0x20},
    {"key.1.down=テンキー[Enter]", "key.1.down", "0x6C テンキー[Enter]", kConfig, Key(2), 0x6C},
    {"key.1.D=0xBA", "key.1.D", "0xBA エラー", kConfig, Key(14), 0xBA},
    // pads: button 1 to 12, stored 0 to 11; entry = game button x 6 + pad
    {"pad.3.B=12", "pad.3.B", "ボタン12", kConfig, Pad(1 * 6 + 2), 11},
    {"pad.6.D=ボタン1", "pad.6.D", "ボタン1", kConfig, Pad(3 * 6 + 5), 0},
    {"pad.1.a=0x7", "pad.1.A", "ボタン7", kConfig, Pad(0), 6},
    // players: 1 to 6, stored 0 to 5
    {"player.pad2=PLAYER3", "player.pad2", "PLAYER3", kConfig, Player(3), 2},
    {"player.keyboard1=6", "player.keyboard1", "PLAYER6", kConfig, Player(0), 5},
    {"player.pad6=player1", "player.pad6", "PLAYER1", kConfig, Player(7), 0},
};

class SetGet : public testing::TestWithParam<SetCase> {};

TEST_P(SetGet, StoresThroughTheSetterAndChangesOnlyItsWord) {
    const SetCase& c = GetParam();
    GameDir dir;
    WriteBaseFiles(dir);
    const DiskState before = ReadDisk(dir);

    const CliResult set = RunCfg({"set", c.assignment});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(set.out, std::string(c.name) + " = " + c.stored + "\n");

    const CliResult got = RunCfg({"get", c.name});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, std::string(c.stored) + "\n");
    EXPECT_EQ(ShowValues(RunCfg({"show"}).out).at(c.name), c.stored);

    // Exactly the expected word differs; tails and every other word as before.
    DiskState expected = before;
    PutWord(c.file == kConfig ? expected.config : expected.config2, c.offset, c.word);
    const DiskState after = ReadDisk(dir);
    EXPECT_EQ(Hex(after.config), Hex(expected.config));
    EXPECT_EQ(Hex(after.config2), Hex(expected.config2));
}

INSTANTIATE_TEST_SUITE_P(EachKindOfName, SetGet, testing::ValuesIn(kCases));

TEST(SetGetMany, SeveralAssignmentsInOneRunLaterOnesWin) {
    GameDir dir;
    WriteBaseFiles(dir);
    const CliResult set =
        RunCfg({"set", "FullScreen=1", "key.1.up=W", "FullScreen=0", "pad.2.C=4"});
    ASSERT_EQ(set.status, 0);
    EXPECT_EQ(LineCount(set.out), 4);
    EXPECT_EQ(RunCfg({"get", "FullScreen"}).out, "0\n");
    EXPECT_EQ(RunCfg({"get", "key.1.up"}).out, "0x57 W\n");
    EXPECT_EQ(WordAt(dir.Read("config.dat"), Pad(2 * 6 + 1)), 3u);
}

TEST(SetGetMany, ResetPartsAsTheWindowsResetKeepingTheGamesBits) {
    GameDir dir;
    Bytes config(192, 0x07);
    config.resize(200, 0x5A);
    dir.Write("config.dat", config);
    dir.Write("config2.dat", Config2(0xFFFFFFFF, 0xFFFFFFFF, 1, 2, 3));

    ASSERT_EQ(RunCfg({"reset", "keys"}).status, 0);
    Bytes expected = config;
    for (std::size_t i = 0; i < 64; ++i)
        expected[i] = DefaultConfig()[i];
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(expected));
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4), 0xFFFFFFFFu);

    ASSERT_EQ(RunCfg({"reset", "players", "flags"}).status, 0);
    for (std::size_t i = 160; i < 192; ++i)
        expected[i] = DefaultConfig()[i];
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(expected));
    // Bit 27 of flags1, bits 6 to 31 of flags2 and the extra words stay the game's.
    EXPECT_EQ(Hex(dir.Read("config2.dat")),
              Hex(Config2(kDefaultFlags1 | 0x08000000, 0xFFFFFFC0, 1, 2, 3)));

    ASSERT_EQ(RunCfg({"reset"}).status, 0);
    expected = DefaultConfig();
    expected.resize(200, 0x5A);
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(expected));
}

TEST(SetGetMany, FailedLoadWritesTheDefaultsAsTheWindowWould) {
    GameDir dir;
    dir.Write("config2.dat", Config2(kBase1, kBase2));
    const CliResult set = RunCfg({"set", "DebugMode=1"});
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.err, "quorvel-cfg: 警告: system/config.dat の読み込みに失敗しました\n");
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(DefaultConfig()));
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), kFlags1), kBase1 | 1u << 8);
}

TEST(SetGetMany, GameDirGivenFromElsewhere) {
    GameDir elsewhere;
    GameDir game; // the current directory now
    WriteBaseFiles(game);
    const std::string root = game.Root().u8string();
    std::filesystem::current_path(elsewhere.Root());
    EXPECT_EQ(RunCfg({"--dir", root, "set", "PlayOpening=1"}).status, 0);
    EXPECT_EQ(RunCfg({"get", "PlayOpening", "--dir", root}).out, "1\n");
    EXPECT_EQ(std::filesystem::current_path(), elsewhere.Root()); // back where it was
    EXPECT_FALSE(elsewhere.Exists("config2.dat"));
    std::filesystem::current_path(game.Root());
}

} // namespace
