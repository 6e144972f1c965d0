// What the command line needs from the store's record: built, it has not read the
// disk, and destroyed, it writes nothing, edited or not. The settings window writes
// only through its session's close save (CWindowSession), never at exit.

#include <gtest/gtest.h>

#include "config/ConfigData.h"
#include "tests/cli/CliRun.h"

namespace {

TEST(StoreHooks, ARecordAsBuiltIsAllZeroAndReadsNothing) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0x40));
    const DiskState before = ReadDisk(dir);
    {
        CConfigData record;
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

TEST(StoreHooks, AnEditedRecordWritesNothingOnDestruction) {
    GameDir dir;
    {
        CConfigData record;
        record.LoadAll();
        record.SetFullScreen(1);
    }
    EXPECT_FALSE(dir.Exists("config.dat"));
    EXPECT_FALSE(dir.Exists("config2.dat"));
}

} // namespace
