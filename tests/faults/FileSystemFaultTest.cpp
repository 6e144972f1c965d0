// A full and a read-only file system under the game folder's `system`, each a
// small tmpfs in a private mount namespace of a child process. Both hold for root,
// who ignores permission bits. Skipped where the kernel refuses namespaces.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/faults/FaultHelpers.h"

namespace {

constexpr std::size_t kTailLength = 37;

Bytes WithTail(const Bytes& format, const Bytes& old) {
    Bytes bytes = format;
    const Bytes tail = Slice(old, format.size(), old.size());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

class FileSystemFaultTest : public EditedRecordTest {
  protected:
    // Runs `body` in a child with a fresh tmpfs on system/; false when skipped.
    bool RunOnTmpfs(const std::string& options, const std::function<void()>& body) {
        const std::string system = (dir.Root() / "system").string();
        const int status = InChild([&] {
            if (!MountPrivateTmpfs(system, options))
                return kFaultUnavailable;
            body();
            return ChildVerdict();
        });
        if (status == kFaultUnavailable)
            return false;
        EXPECT_EQ(status, 0) << "the child's failures are printed above";
        return true;
    }
};

TEST_F(FileSystemFaultTest, OnAFullDiskSavesInPlaceSucceedAndNewFilesFailWithoutATrace) {
    // A save never truncates, so over an existing file it needs no free block;
    // a missing file is created, gets no byte, the save says so and removes it:
    // no empty file is left for the game (or the next start) to refuse.
    struct Case {
        const char* existing;
        const char* created;
    };
    for (const Case& c : {Case{"config.dat", "config2.dat"}, Case{"config2.dat", "config.dat"}}) {
        SCOPED_TRACE(std::string("existing ") + c.existing);
        const bool configExists = std::string(c.existing) == "config.dat";
        const bool ran = RunOnTmpfs("size=16k,mode=0755", [&] {
            const Bytes& existingFormat = configExists ? fresh.config : fresh.config2;
            const Bytes& createdFormat = configExists ? fresh.config2 : fresh.config;
            const Bytes old = OldFile(existingFormat.size() + kTailLength);
            dir.Write(c.existing, old);
            FillDisk();
            using Save = std::int32_t (CConfigData::*)() const;
            const Save saveExisting =
                configExists ? Save(&CConfigData::SaveConfig) : Save(&CConfigData::SaveConfig2);
            const Save saveCreated =
                configExists ? Save(&CConfigData::SaveConfig2) : Save(&CConfigData::SaveConfig);

            EXPECT_EQ((record.*saveExisting)(), 1);
            EXPECT_EQ(Hex(dir.Read(c.existing)), Hex(WithTail(existingFormat, old)));
            EXPECT_EQ((record.*saveCreated)(), 0);
            EXPECT_FALSE(dir.Exists(c.created));

            // Space again (the game's log rotated, say): the next close saves it all.
            std::filesystem::remove(dir.SystemPath("filler"));
            EXPECT_EQ((record.*saveCreated)(), 1);
            EXPECT_EQ(Hex(dir.Read(c.created)), Hex(createdFormat));
        });
        if (!ran)
            GTEST_SKIP() << "no mount namespace available";
    }
}

TEST_F(FileSystemFaultTest, OnAReadOnlyDiskLoadsWorkSavesFailAndTheEditsSurviveForLater) {
    const std::string system = (dir.Root() / "system").string();
    const bool ran = RunOnTmpfs("size=64k,mode=0755", [&] {
        const Bytes oldConfig = OldFile(192 + kTailLength);
        dir.Write("config.dat", oldConfig); // config2.dat missing
        ASSERT_EQ(mount(nullptr, system.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

        CConfigData onDisk;
        onDisk.LoadAll();
        EXPECT_EQ(onDisk.ConfigLoaded, 1);
        EXPECT_EQ(onDisk.Config2Loaded, 0);
        EditEverything(onDisk);
        EXPECT_EQ(onDisk.SaveConfig(), 0);
        EXPECT_EQ(onDisk.SaveConfig2(), 0);
        EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(oldConfig)) << "not a byte written";
        EXPECT_FALSE(dir.Exists("config2.dat"));

        ASSERT_EQ(mount(nullptr, system.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
        EXPECT_EQ(onDisk.SaveConfig(), 1);
        EXPECT_EQ(onDisk.SaveConfig2(), 1);
        EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(WithTail(fresh.config, oldConfig)));
        EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(fresh.config2));
    });
    if (!ran)
        GTEST_SKIP() << "no mount namespace available";
}

} // namespace
