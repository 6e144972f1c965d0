// Short writes: under a file-size limit a save writes what fits, fails with 0,
// and leaves a file that was there as the format says: the bytes it wrote, then
// the old bytes, never truncated. A file the save created is removed again. A
// later unhindered save writes everything.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/FaultHelpers.h"

namespace {

struct FileCase {
    const char* name;
    std::size_t formatLength;
    std::int32_t (CConfigData::*save)() const;
    std::vector<rlim_t> shortLimits; // the block and word boundaries and their neighbours
};

const FileCase kFiles[] = {
    {"config.dat", 192, &CConfigData::SaveConfig, {0, 1, 4, 63, 64, 65, 159, 160, 161, 191}},
    {"config2.dat", 28, &CConfigData::SaveConfig2, {0, 1, 3, 4, 5, 23, 24, 25, 27}},
};

// Lengths of the file that was there before the save; SIZE_MAX: none.
constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);
std::vector<std::size_t> OldLengths(const FileCase& file) {
    return {kNoFile, 0, 10, file.formatLength, file.formatLength + 37};
}

class ShortWriteTest : public EditedRecordTest {
  protected:
    void PutOld(const FileCase& file, std::size_t length) const {
        std::filesystem::remove(dir.SystemPath(file.name));
        if (length != kNoFile)
            dir.Write(file.name, OldFile(length));
    }
    // The save's result in a child under `limit`.
    int SaveUnderLimit(const FileCase& file, rlim_t limit) const {
        return InChild([&] {
            LimitFileSize(limit);
            return (record.*file.save)();
        });
    }
};

TEST_F(ShortWriteTest, ASaveCutShortFailsAndKeepsWhatItWroteAndTheOldRest) {
    for (const FileCase& file : kFiles) {
        for (std::size_t oldLength : OldLengths(file)) {
            for (rlim_t limit : file.shortLimits) {
                SCOPED_TRACE(std::string(file.name) + ", old length " +
                             (oldLength == kNoFile ? "none" : std::to_string(oldLength)) +
                             ", limit " + std::to_string(limit));
                PutOld(file, oldLength);
                const Bytes old = oldLength == kNoFile ? Bytes() : OldFile(oldLength);
                EXPECT_EQ(SaveUnderLimit(file, limit), 0);
                if (oldLength == kNoFile) {
                    EXPECT_FALSE(dir.Exists(file.name))
                        << "the failed first save removes what it made";
                    continue;
                }
                Bytes expected = Slice(Fresh(file.name), 0, limit);
                const Bytes rest = Slice(old, limit, old.size());
                expected.insert(expected.end(), rest.begin(), rest.end());
                EXPECT_EQ(Hex(dir.Read(file.name)), Hex(expected));
            }
        }
    }
}

TEST_F(ShortWriteTest, ALimitAtOrPastTheFormatLetsTheWholeSaveThrough) {
    for (const FileCase& file : kFiles) {
        for (rlim_t limit :
             {static_cast<rlim_t>(file.formatLength), static_cast<rlim_t>(file.formatLength + 1)}) {
            // A longer old file: the limit counts from the write position, not
            // the file's length, so its tail must not get in the way.
            for (std::size_t oldLength : {kNoFile, file.formatLength + 37}) {
                SCOPED_TRACE(std::string(file.name) + ", limit " + std::to_string(limit));
                PutOld(file, oldLength);
                EXPECT_EQ(SaveUnderLimit(file, limit), 1);
                Bytes expected = Fresh(file.name);
                if (oldLength != kNoFile) {
                    const Bytes tail = Slice(OldFile(oldLength), file.formatLength, oldLength);
                    expected.insert(expected.end(), tail.begin(), tail.end());
                }
                EXPECT_EQ(Hex(dir.Read(file.name)), Hex(expected));
            }
        }
    }
}

TEST_F(ShortWriteTest, TheNextSaveAfterAShortOneWritesTheWholeFormatAndKeepsTheTail) {
    for (const FileCase& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::size_t oldLength = file.formatLength + 37;
        PutOld(file, oldLength);
        ASSERT_EQ(SaveUnderLimit(file, file.formatLength / 2), 0);
        EXPECT_EQ((record.*file.save)(), 1);
        Bytes expected = Fresh(file.name);
        const Bytes tail = Slice(OldFile(oldLength), file.formatLength, oldLength);
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(Hex(dir.Read(file.name)), Hex(expected));
    }
}

TEST_F(ShortWriteTest, ACutShortSaveOverAnOldFileLeavesOneTheNextStartRefuses) {
    // Refused, not half-trusted: the blocks get defaults, config2.dat's block keeps
    // the words that made it to the disk.
    PutOld(kFiles[0], 10);
    PutOld(kFiles[1], 10);
    ASSERT_EQ(SaveUnderLimit(kFiles[0], 100), 0);
    ASSERT_EQ(SaveUnderLimit(kFiles[1], 16), 0);
    ASSERT_EQ(dir.Read("config.dat").size(), 100u);
    ASSERT_EQ(dir.Read("config2.dat").size(), 16u);
    CConfigData next;
    next.LoadAll();
    EXPECT_EQ(next.ConfigLoaded, 0);
    EXPECT_EQ(next.Config2Loaded, 0);
    EXPECT_EQ(next.KeyAssign[0], 0x26u) << "keys defaulted, not the 100 bytes that were there";
    EXPECT_EQ(next.extra1, 0x11223344u) << "the words of the block that were read pass through";
    EXPECT_EQ(next.extra2, 0u) << "nothing of it was read";
    EXPECT_EQ(next.flags2, 0x0BADF00Du & ~0x3Fu) << "pass-through bits kept, named ones defaulted";
}

TEST_F(ShortWriteTest, AFirstSaveCutShortLeavesNoFileAndTheNextStartUsesDefaults) {
    ASSERT_EQ(SaveUnderLimit(kFiles[0], 100), 0);
    ASSERT_EQ(SaveUnderLimit(kFiles[1], 16), 0);
    EXPECT_FALSE(dir.Exists("config.dat"));
    EXPECT_FALSE(dir.Exists("config2.dat"));
    CConfigData next;
    next.LoadAll();
    EXPECT_EQ(next.ConfigLoaded, 0);
    EXPECT_EQ(next.Config2Loaded, 0);
    EXPECT_EQ(next.KeyAssign[0], 0x26u);
    EXPECT_EQ(next.extra1, 0u) << "nothing half-written was read";
    EXPECT_EQ(next.flags1, kDefaultFlags1);
}

} // namespace
