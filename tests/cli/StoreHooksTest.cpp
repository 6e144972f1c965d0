// The two hooks the command line needs from the store: a record that has not
// read the disk, and one whose destruction writes nothing. The settings window's
// record keeps its exit-time write.

#include <gtest/gtest.h>

#include "config/ConfigData.h"
#include "tests/cli/CliRun.h"

namespace {

TEST(StoreHooks, NoLoadRecordIsAllZeroAndReadsNothing) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0x40));
    const DiskState before = ReadDisk(dir);
    {
        CConfigData record{CConfigData::NoLoad{}};
        record.KeepFilesOnDestroy();
        EXPECT_EQ(record.ConfigLoaded, 0);
        EXPECT_EQ(record.Config2Loaded, 0);
        for (std::uint32_t key : record.KeyAssign)
            EXPECT_EQ(key, 0u);
        for (std::int32_t pad : record.PadButtonAssign)
            EXPECT_EQ(pad, 0);
        for (std::int32_t player : record.PlayerAssign)
            EXPECT_EQ(player, 0);
        EXPECT_EQ(record.flags1 | record.flags2 | record.extra1 | record.extra2 | record.extra3,
                  0u);
    }
    EXPECT_TRUE(ReadDisk(dir) == before);
}

TEST(StoreHooks, KeptFilesAreNotWrittenOnDestruction) {
    GameDir dir;
    {
        CConfigData record;
        record.KeepFilesOnDestroy();
        record.SetFullScreen(1);
    }
    EXPECT_FALSE(dir.Exists("config.dat"));
    EXPECT_FALSE(dir.Exists("config2.dat"));
}

TEST(StoreHooks, OrdinaryRecordStillWritesConfig2OnDestruction) {
    GameDir dir;
    {
        CConfigData record;
        record.SetFullScreen(1);
    }
    EXPECT_FALSE(dir.Exists("config.dat"));
    ASSERT_TRUE(dir.Exists("config2.dat"));
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4), kDefaultFlags1 | 2u);
}

} // namespace
