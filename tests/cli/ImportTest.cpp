// import of an export writes the very bytes that were exported, pass-through
// bits, extra words and odd block values included, and keeps the tails.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/cli/CliRun.h"
#include "tests/support/WinePath.h"

namespace {

// One RoundTrip case: the exact bytes put in config.dat and in config2.dat.
struct Crafted {
    Bytes config;
    Bytes config2;
};

// 192 bytes as 48 words that each differ (0x01020300 plus the word's index), so a word written
// back to the wrong place shows up; three words are then replaced by extreme values.
Bytes DistinctConfig() {
    Bytes bytes(192);
    for (std::size_t i = 0; i < 48; ++i)
        PutWord(bytes, 4 * i, 0x01020300u + static_cast<std::uint32_t>(i));
    PutWord(bytes, 64, 0x80000000); // the smallest pad word
    PutWord(bytes, 68, 0x7FFFFFFF); // the largest
    // Word 40 (byte 160) gets every bit set.
    PutWord(bytes, 160, 0xFFFFFFFF);
    return bytes;
}

class RoundTrip : public testing::TestWithParam<Crafted> {};

// The export text is the reference: the bytes written by importing it and a second export must
// both match the start.
TEST_P(RoundTrip, ImportOfAnExportIsByteIdentical) {
    GameDir dir;
    Bytes config = GetParam().config;
    Bytes config2 = GetParam().config2;
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);
    const CliResult exported = RunCfg({"export"});
    ASSERT_EQ(exported.status, 0);

    // Move every word away from what was exported, then bring it back.
    ASSERT_EQ(RunCfg({"reset"}).status, 0);
    ASSERT_EQ(RunCfg({"set", "SmallScreen=1", "LogWarning=1", "key.1.up=1"}).status, 0);
    // The exported text goes in as standard input, which "import -" reads.
    const CliResult imported = RunCfg({"import", "-"}, exported.out);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(imported.err, "");
    // Compared as Hex text, so a mismatch shows which bytes differ.
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(config));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(config2));
    // A second export equal to the first shows that nothing the export reads was lost on the way.
    EXPECT_EQ(RunCfg({"export"}).out, exported.out);
}

// Cases: defaults; distinct config words with config2 words all zero or all ones; mixed extreme
// config2 words; and a config.dat whose every byte is 0xA5.
INSTANTIATE_TEST_SUITE_P(
    Crafted, RoundTrip,
    testing::Values(Crafted{DefaultConfig(), Config2(kDefaultFlags1, 0)},
                    Crafted{DistinctConfig(), Config2(0, 0)},
                    Crafted{DistinctConfig(),
                            Config2(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)},
                    Crafted{DefaultConfig(),
                            Config2(0x8BADF00D, 0xCAFEBABE, 0x11111111, 0x80000001, 0x7FFFFFFE)},
                    Crafted{DefaultConfig(), Config2(0x08000000, 0x00000040)},
                    Crafted{Bytes(192, 0xA5), Config2(0x5A5A5A5A, 0xA5A5A5A5, 5, 6, 7)}));

TEST(Import, FromAFileIntoTheGameDirKeepingTheTails) {
    GameDir dir;
    Bytes config = DistinctConfig();
    Bytes config2 = Config2(0x8BADF00D, 0xCAFEBABE, 1, 2, 3);
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);
    const std::string json = RunCfg({"export"}).out;

    GameDir other; // the current directory now: the file is read from here
    { std::ofstream("settings.json", std::ios::binary) << json; }
    Bytes otherConfig = DefaultConfig();
    // Target files longer than the imported words: config.dat grows from 192 to 200 bytes of 0x77
    // and config2.dat is padded to 40 bytes of 0x66, tails the import must keep.
    otherConfig.resize(200, 0x77);
    Bytes otherConfig2 = Config2(kDefaultFlags1, 0);
    otherConfig2.resize(40, 0x66);
    other.Write("config.dat", otherConfig);
    other.Write("config2.dat", otherConfig2);
    // A second game folder "game" under the current directory, made from copies of other's files,
    // so the import with --dir writes there while other's own files must stay as they were.
    std::filesystem::create_directory("game");
    std::filesystem::create_directory("game/system");
    std::filesystem::copy_file(other.SystemPath("config.dat"), "game/system/config.dat");
    std::filesystem::copy_file(other.SystemPath("config2.dat"), "game/system/config2.dat");

    const CliResult imported = RunCfg({"--dir", "game", "import", "settings.json"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    auto read = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Expected result: the imported words followed by the target's own tail, e.g. config.dat's 192
    // imported bytes then 8 bytes of 0x77.
    Bytes expectedConfig = config;
    expectedConfig.resize(200, 0x77);
    Bytes expectedConfig2 = config2;
    expectedConfig2.resize(40, 0x66);
    EXPECT_EQ(Hex(read("game/system/config.dat")), Hex(expectedConfig));
    EXPECT_EQ(Hex(read("game/system/config2.dat")), Hex(expectedConfig2));
    // The folder the command ran from is left alone.
    EXPECT_TRUE(other.Read("config.dat") == otherConfig);
    EXPECT_TRUE(other.Read("config2.dat") == otherConfig2);
}

TEST(Import, LoadResultsMayBeLeftOutAndAreNotWhatIsWritten) {
    GameDir dir;
    // The folder has no files, so both load results in the export are 0; the next lines cut those
    // two keys out of the JSON.
    std::string json = RunCfg({"export"}).out; // files missing: both load results 0
    const std::string loaded = "\"ConfigLoaded\": 0,\n  \"Config2Loaded\": 0,\n  ";
    ASSERT_NE(json.find(loaded), std::string::npos);
    json.erase(json.find(loaded), loaded.size());
    ASSERT_EQ(RunCfg({"import", "-"}, json).status, 0);
    // Without the load results the import still writes both files, and afterwards ConfigLoaded
    // reads 1, not the 0 that was exported.
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(DefaultConfig()));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(Config2(kDefaultFlags1, 0)));
    EXPECT_EQ(RunCfg({"get", "ConfigLoaded"}).out, "1 (loaded)\n");
}

TEST(Import, AFileNamedByAPathFromTheRootIsAFileNotAnOption) {
    GameDir source;
    source.Write("config.dat", DistinctConfig());
    source.Write("config2.dat", Config2(0x8BADF00D, 0xCAFEBABE, 1, 2, 3));
    const std::string json = RunCfg({"export"}).out;
    const std::filesystem::path file = source.Root() / "settings.json";
    std::ofstream(file, std::ios::binary) << json;
    // A Unix absolute path, as a shell under Wine gives it.
    const std::string fromRoot = UnixPathOf(file.wstring());
    // The leading '/' is the point of the test: import must take it as a file name, not as an
    // option.
    ASSERT_EQ(fromRoot.substr(0, 1), "/");

    GameDir dir;
    const CliResult imported = RunCfg({"import", fromRoot});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The fresh folder, once imported into, exports the same text as the source folder.
    EXPECT_EQ(RunCfg({"export"}).out, json);
}

} // namespace
