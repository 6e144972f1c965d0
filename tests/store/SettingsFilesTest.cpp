// The two settings files: byte-exact formats, the start-up load with its fallbacks,
// in-place saves that keep bytes past the format's length, and failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/SettingsFile.h"
#include "config/SettingsSession.h"

#include "tests/store/RecordFixture.h"

namespace {

// `length` must not exceed the size of `bytes`; the copy is the first `length` bytes.
Bytes Prefix(const Bytes& bytes, std::size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Both files written fresh from `record`.
void SaveBoth(const CConfigData& record) {
    // Each save returns 1 when its file was written and 0 when it could not be, as the
    // blocked-file tests below rely on.
    EXPECT_EQ(record.SaveConfig(), 1);
    EXPECT_EQ(record.SaveConfig2(), 1);
}

// With no files in system/, LoadAll leaves both loaded flags at 0 and the saves write the
// defaults: 192 bytes for config.dat and seven words (28 bytes) for config2.dat. Version 995 comes
// first as E3 03 00 00, then kDefaultFlags1 as 00 E2 25 82.
TEST(SettingsFiles, MissingFilesGiveDefaultsAndSavesCreateExactFiles) {
    GameDir dir;
    CConfigData record;
    record.LoadAll();
    EXPECT_EQ(record.ConfigLoaded, 0);
    EXPECT_EQ(record.Config2Loaded, 0);
    SaveBoth(record);
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(DefaultConfig()));
    EXPECT_EQ(Hex(dir.Read("config2.dat")),
              "E3 03 00 00 00 E2 25 82 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 00 00 ");
}

TEST(SettingsFiles, WholeFilesLoadEveryWordAndSaveThemBack) {
    GameDir dir;
    const Bytes config = DistinctConfig();
    const Bytes config2 =
        Config2File(995, 0x8BADF00D, 0xCAFEBABE, 0x11111111, 0x22222222, 0x33333333, 0xDEADBEEF);
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);
    {
        CConfigData record;
        record.LoadAll();
        EXPECT_EQ(record.ConfigLoaded, 1);
        EXPECT_EQ(record.Config2Loaded, 1);
        EXPECT_EQ(record.KeyAssign[0], 0x01020300u);
        EXPECT_EQ(record.PadButtonAssign[0], 0x01020310);
        EXPECT_EQ(record.PlayerAssign[7], 0x0102032F);
        EXPECT_EQ(record.flags1, 0x8BADF00Du);
        EXPECT_EQ(record.flags2, 0xCAFEBABEu);
        EXPECT_EQ(record.extra1, 0x11111111u);
        EXPECT_EQ(record.extra2, 0x22222222u);
        EXPECT_EQ(record.extra3, 0x33333333u);
        EXPECT_EQ(Hex(ConfigBytes(record)), Hex(config));
        SaveBoth(record);
        EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(config));
        // The trailing word is ours to choose; everything before it is the record.
        EXPECT_EQ(Hex(Prefix(dir.Read("config2.dat"), 24)), Hex(Prefix(config2, 24)));
        // config2.dat stays exactly seven words after the save.
        EXPECT_EQ(dir.Read("config2.dat").size(), 28u);
        EXPECT_EQ(record.flags1, 0x8BADF00Du) << "a save changes nothing in the record";
    }
}

TEST(SettingsFiles, ShortConfigFallsBackToDefaultsForAllThreeBlocks) {
    // Every length below 192, from empty to one byte short, must count as not loaded and leave all
    // of config.dat's fields at their defaults, never a mix of read words and defaults.
    for (std::size_t length : {0u, 24u, 64u, 160u, 191u}) {
        SCOPED_TRACE(length);
        GameDir dir;
        dir.Write("config.dat", Prefix(DistinctConfig(), length));
        CConfigData record;
        record.LoadAll();
        EXPECT_EQ(record.ConfigLoaded, 0);
        EXPECT_EQ(Hex(ConfigBytes(record)), Hex(DefaultConfig()));
    }
}

// Bytes past the format (8 after config.dat's 192, 12 after config2.dat's 28) do not stop a load.
// A save then overwrites only the format's bytes in place, so the files stay at 200 and 40 bytes.
TEST(SettingsFiles, LongFilesLoadTheirFormatAndKeepTheirTailOnSave) {
    GameDir dir;
    Bytes config = DistinctConfig();
    const Bytes configTail = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    config.insert(config.end(), configTail.begin(), configTail.end());
    Bytes config2 = Config2File(995, 0x8225E203, 0x40, 1, 2, 3, 0x77777777);
    for (std::uint8_t b = 0xB0; b < 0xBC; ++b)
        config2.push_back(b);
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);

    CConfigData record;
    record.LoadAll();
    ASSERT_EQ(record.ConfigLoaded, 1);
    ASSERT_EQ(record.Config2Loaded, 1);
    record.KeyAssign[0] = 0x41;
    record.SetFullScreen(0);
    SaveBoth(record);

    const Bytes savedConfig = dir.Read("config.dat");
    ASSERT_EQ(savedConfig.size(), 200u);
    EXPECT_EQ(WordAt(savedConfig, 0), 0x41u);
    EXPECT_EQ(Hex(Bytes(savedConfig.begin() + 192, savedConfig.end())), Hex(configTail));
    const Bytes savedConfig2 = dir.Read("config2.dat");
    ASSERT_EQ(savedConfig2.size(), 40u);
    // flags1 was loaded as 0x8225E203; SetFullScreen(0) clears the 0x2 bit, which leaves
    // 0x8225E201 at offset 4.
    EXPECT_EQ(WordAt(savedConfig2, 4), 0x8225E201u);
    EXPECT_EQ(Hex(Bytes(savedConfig2.begin() + 28, savedConfig2.end())),
              Hex(Bytes(config2.begin() + 28, config2.end())));
}

// A file shorter than its format is not kept as it is; the save writes all 192 or 28 bytes over
// it.
TEST(SettingsFiles, SaveOverAShorterFileWritesTheWholeFormat) {
    GameDir dir;
    dir.Write("config.dat", Bytes(10, 0xEE));
    dir.Write("config2.dat", Bytes(3, 0xEE));
    CConfigData record;
    record.LoadAll();
    SaveBoth(record);
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(DefaultConfig()));
    EXPECT_EQ(dir.Read("config2.dat").size(), 28u);
}

TEST(SettingsFiles, AnyTrailingWordLoads) {
    // The trailing word is not checked on load: 0, 1 and all ones load the same record.
    for (std::uint32_t trailer : {0u, 1u, 0xFFFFFFFFu}) {
        GameDir dir;
        dir.Write("config2.dat", Config2File(995, 0x00000003, 0x00000006, 0, 0, 0, trailer));
        CConfigData record;
        record.LoadAll();
        EXPECT_EQ(record.Config2Loaded, 1);
        // flags1 = 3 and flags2 = 6 must give these getter values on every pass; only the trailer
        // differs between passes.
        EXPECT_EQ(record.GetFullScreen(), 1);
        EXPECT_EQ(record.GetSmallScreen(), 1);
        EXPECT_EQ(record.GetLogOutput(), 0);
        EXPECT_EQ(record.GetScreenshotFormat(), 3);
    }
}

// A config2.dat that fails: what the defaults cannot cover (bit 27 of flags1,
// bits 6-31 of flags2, the extra words) keeps whatever was read before the failure.
TEST(SettingsFiles, FailedConfig2KeepsThePassThroughBitsItRead) {
    const Bytes full = Config2File(995, 0xFFFFFFFF, 0xFFFFFFFF, 0x11111111, 0x22222222, 0x33333333);
    struct Case {
        const char* what;
        Bytes file;
        std::uint32_t flags1, flags2, extra1, extra2, extra3;
    };
    // Prefix lengths count 4-byte words: 4 is the version alone, 12 ends after flags2, 24 ends
    // after extra3 with no trailer, and 26 cuts the trailer in half. Every case fails the load.
    const Case cases[] = {
        {"wrong version", Config2File(994, 0xFFFFFFFF, 0xFFFFFFFF, 1, 2, 3), kDefaultFlags1, 0, 0,
         0, 0},
        {"version only", Prefix(full, 4), kDefaultFlags1, 0, 0, 0, 0},
        {"version cut short", Prefix(full, 3), kDefaultFlags1, 0, 0, 0, 0},
        {"block cut after flags2", Prefix(full, 12), kDefaultFlags1 | (1u << 27), 0xFFFFFFC0, 0, 0,
         0},
        {"no trailing word", Prefix(full, 24), kDefaultFlags1 | (1u << 27), 0xFFFFFFC0, 0x11111111,
         0x22222222, 0x33333333},
        {"half a trailing word", Prefix(full, 26), kDefaultFlags1 | (1u << 27), 0xFFFFFFC0,
         0x11111111, 0x22222222, 0x33333333},
        {"empty", {}, kDefaultFlags1, 0, 0, 0, 0},
    };
    // Each case gets a fresh folder and record, so nothing read in one case carries into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        dir.Write("config.dat", DistinctConfig());
        dir.Write("config2.dat", c.file);
        CConfigData record;
        record.LoadAll();
        EXPECT_EQ(record.ConfigLoaded, 1) << "the other file is not affected";
        EXPECT_EQ(record.Config2Loaded, 0);
        EXPECT_EQ(record.flags1, c.flags1);
        EXPECT_EQ(record.flags2, c.flags2);
        EXPECT_EQ(record.extra1, c.extra1);
        EXPECT_EQ(record.extra2, c.extra2);
        EXPECT_EQ(record.extra3, c.extra3);
    }
}

TEST(SettingsFiles, SavesAreIndependent) {
    // Only one file at a time is blocked by a directory of its name. The other save must still
    // succeed and write its full format, so a failed save neither stops nor alters the other.
    for (const char* blocked : {"config.dat", "config2.dat"}) {
        SCOPED_TRACE(blocked);
        GameDir dir;
        CConfigData record;
        record.LoadAll();
        // A folder where the file should be: no open can succeed, not even as root.
        std::filesystem::create_directory(dir.SystemPath(blocked));
        const bool configBlocked = std::string(blocked) == "config.dat";
        EXPECT_EQ(record.SaveConfig(), configBlocked ? 0 : 1);
        EXPECT_EQ(record.SaveConfig2(), configBlocked ? 1 : 0);
        EXPECT_EQ(dir.Read(configBlocked ? "config2.dat" : "config.dat").size(),
                  configBlocked ? 28u : 192u);
    }
}

// A directory in each file's place loads like a missing file: all defaults, flags1 included.
TEST(SettingsFiles, UnreadableFileCountsAsMissing) {
    GameDir dir;
    std::filesystem::create_directory(dir.SystemPath("config.dat"));
    std::filesystem::create_directory(dir.SystemPath("config2.dat"));
    CConfigData record;
    record.LoadAll();
    EXPECT_EQ(record.ConfigLoaded, 0);
    EXPECT_EQ(record.Config2Loaded, 0);
    EXPECT_EQ(Hex(ConfigBytes(record)), Hex(DefaultConfig()));
    EXPECT_EQ(record.flags1, kDefaultFlags1);
}

// Without system/, every load and save fails and none of them makes the folder. The record is
// scoped so that it is gone before the final check.
TEST(SettingsFiles, MissingSystemFolderFailsEverythingAndIsNeverCreated) {
    GameDir dir(GameDir::SystemFolder::Missing);
    {
        CConfigData record;
        record.LoadAll();
        EXPECT_EQ(record.ConfigLoaded, 0);
        EXPECT_EQ(record.Config2Loaded, 0);
        EXPECT_EQ(record.SaveConfig(), 0);
        EXPECT_EQ(record.SaveConfig2(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Root() / "system"));
}

// A second LoadAll on the same record replaces the first load's defaults with what the files now
// hold; flags1 = 0 from the file replaces kDefaultFlags1.
TEST(SettingsFiles, LoadAllReadsAgainIntoAnExistingRecord) {
    GameDir dir;
    CConfigData record;
    record.LoadAll();
    dir.Write("config.dat", DistinctConfig());
    dir.Write("config2.dat", Config2File(995, 0, 0, 0, 0, 0));
    record.LoadAll();
    EXPECT_EQ(record.ConfigLoaded, 1);
    EXPECT_EQ(record.Config2Loaded, 1);
    EXPECT_EQ(Hex(ConfigBytes(record)), Hex(DistinctConfig()));
    EXPECT_EQ(record.flags1, 0u);
}

// WhyUnreadable is empty for a missing file and for a short one. It names a reason only when
// something is at the path but cannot be read as a file. session.Load still returns true in that
// case, and Unreadable() then carries the path and the reason.
TEST(SettingsFiles, AFileThereButUnreadableIsToldApartFromAMissingOrShortOne) {
    GameDir dir;
    CSettingsSession session;
    CConfigData record;
    const auto why = [] {
        return SettingsFile("config.dat", SettingsFile::Mode::Read).WhyUnreadable();
    };
    EXPECT_EQ(why(), "") << "missing";
    dir.Write("config.dat", Bytes(191, 0));
    EXPECT_TRUE(session.Load(record, nullptr));
    EXPECT_EQ(record.ConfigLoaded, 0);
    EXPECT_EQ(why(), "") << "short";
    EXPECT_EQ(session.Unreadable(), "") << "short";
    std::filesystem::remove(dir.SystemPath("config.dat"));
    std::filesystem::create_directory(dir.SystemPath("config.dat"));
    EXPECT_TRUE(session.Load(record, nullptr));
    EXPECT_EQ(record.ConfigLoaded, 0);
    EXPECT_EQ(why(), "not a regular file");
    EXPECT_EQ(session.Unreadable(),
              "system/config.dat is there but cannot be read (not a regular file)");
    // The save fails and leaves the directory where it is rather than replacing it with a file.
    EXPECT_EQ(record.SaveConfig(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.SystemPath("config.dat")));
}

#ifndef _WIN32

// Players link their settings into synced folders; a link whose target is not
// there yet (a fresh machine) gets its target made, as a plain open would.
TEST(SettingsFiles, ASaveWritesThroughALinkAndCreatesTheMissingTargetOfADanglingOne) {
    struct LinkCase {
        const char* what;
        bool targetExists;
        bool absolute;
        bool chained; // a link to a link to the target
    };
    const LinkCase cases[] = {
        {"to a file, relative", true, false, false},
        {"to a file, absolute", true, true, false},
        {"dangling, relative", false, false, false},
        {"dangling, absolute", false, true, false},
        {"dangling, through a second link", false, false, true},
    };
    // Each link case runs for both files, each in a fresh folder.
    for (const LinkCase& c : cases) {
        for (const char* name : {"config.dat", "config2.dat"}) {
            SCOPED_TRACE(std::string(name) + " links " + c.what);
            GameDir dir;
            CConfigData record; // the defaults: nothing to load yet
            record.LoadAll();
            namespace fs = std::filesystem;
            fs::create_directory(dir.Root() / "synced");
            const fs::path target = dir.Root() / "synced" / name;
            const Bytes old = Bytes(300, 0x77);
            if (c.targetExists)
                std::ofstream(target, std::ios::binary)
                    .write(reinterpret_cast<const char*>(old.data()), 300);
            // A relative link resolves from the link's own folder, system/, so ../synced reaches
            // the target.
            fs::path linkTo = c.absolute ? target : fs::path("..") / "synced" / name;
            // Chained case: system/name links to synced/via-name, which links to name in that same
            // folder, the target.
            if (c.chained) {
                fs::create_symlink(linkTo.parent_path() / (std::string("via-") + name),
                                   dir.SystemPath(name));
                fs::create_symlink(name, dir.Root() / "synced" / (std::string("via-") + name));
            } else {
                fs::create_symlink(linkTo, dir.SystemPath(name));
            }
            record.SetFullScreen(1);
            const bool isConfig = std::string(name) == "config.dat";
            EXPECT_EQ(isConfig ? record.SaveConfig() : record.SaveConfig2(), 1);
            EXPECT_TRUE(fs::is_symlink(dir.SystemPath(name))) << "the link stays a link";
            std::ifstream in(target, std::ios::binary);
            const Bytes written((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
            const std::size_t format = isConfig ? 192 : 28;
            // An existing 300-byte target keeps its length because the save writes in place. A
            // dangling link's target is created at exactly the format's size.
            EXPECT_EQ(written.size(), c.targetExists ? 300u : format);
            if (isConfig)
                EXPECT_EQ(Hex(Prefix(written, format)), Hex(DefaultConfig()));
            else
                EXPECT_EQ(WordAt(written, 4), kDefaultFlags1 | 2u);
        }
    }
}

#endif

} // namespace
