// Saving changes instead of a record: both files are read again and only the fields
// the editor changed are applied onto them. With nothing else touching the files,
// that is byte for byte the ordinary save; otherwise everyone else's change stays.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "config/Patience.h"
#include "config/SettingsSession.h"
#include "tests/store/RecordFixture.h"

namespace {

// Every writer holds the folder's lock: a save without it writes nothing.
void LockToWrite(CSettingsSession& session) {
    // ASSERT_TRUE in this helper returns only from the helper: the failure and the reason Lock
    // gave are recorded, but the calling test carries on.
    std::string reason;
    ASSERT_TRUE(session.Lock(CSettingsSession::Use::Write, CPatience(), reason)) << reason;
}

// A record of recognisable values (not the defaults) in every field.
CConfigData Distinct() {
    CConfigData record;
    // Key i is 0x41 + i, so key 5 is 0x46; the "a key" edit below puts 0x70 there.
    for (int i = 0; i < CConfigData::kKeyCount; ++i)
        record.KeyAssign[i] = 0x41u + static_cast<std::uint32_t>(i);
    // The entries run 11 down to 0 and then repeat: entry 0 is 11, entry 11 is 0, entry 12 is 11
    // again. Players likewise run 5 down to 0, then 5 and 4.
    for (int i = 0; i < CConfigData::kPadEntryCount; ++i)
        record.PadButtonAssign[i] = 11 - i % 12;
    for (int i = 0; i < CConfigData::kPlayerCount; ++i)
        record.PlayerAssign[i] = 5 - i % 6;
    // The flag and extra words get fixed mixed patterns, none of them all ones, so a word kept
    // from the all-ones `other` below is told apart from one taken from this record.
    record.flags1 = 0x5EADBEEF;
    record.flags2 = 0x0BADF00D;
    record.extra1 = 0x11223344;
    record.extra2 = 0x55667788;
    record.extra3 = 0x99AABBCC;
    return record;
}

// One edit an editor might make, done in place: the first test applies it to a copy of the loaded
// record, the third to the record loaded from each start.
struct ChangeCase {
    const char* what;
    std::function<void(CConfigData&)> edit;
};

// One edit per kind of field. The toggles flip whatever was loaded, so each is a change on any
// start; the reset changes only the fields that were not already at their defaults.
const ChangeCase kChanges[] = {
    {"a key", [](CConfigData& r) { r.KeyAssign[5] = 0x70; }},
    {"a pad button", [](CConfigData& r) { r.PadButtonAssign[23] = 9; }},
    {"a player", [](CConfigData& r) { r.PlayerAssign[0] = 3; }},
    {"a one-bit flag", [](CConfigData& r) { r.SetFullScreen(!r.GetFullScreen()); }},
    {"an inverted flag", [](CConfigData& r) { r.SetUseDirectSound(!r.GetUseDirectSound()); }},
    {"a flags2 field", [](CConfigData& r) { r.SetScreenshotFormat(r.GetScreenshotFormat() ^ 1); }},
    {"a wide field", [](CConfigData& r) { r.SetNumberSetting(42); }},
    {"the reset to defaults",
     [](CConfigData& r) {
         // All four default operations together reset every field; a field already at its default
         // compares equal to the loaded one and so counts as unchanged.
         r.SetDefaultFlags();
         r.SetDefaultPlayers();
         r.SetDefaultKeys();
         r.SetDefaultPads();
     }},
};

// Onto a record the editor never saw, each change lands and nothing else moves: the
// other record's fields, and the bits no field covers, stay as they are.
TEST(SaveChanges, OnlyTheFieldsTheEditorChangedLandOnAnotherRecord) {
    const CConfigData loaded = Distinct();
    CConfigData other;
    // With every word of `other` all ones, any field that must stay shows up as all ones in
    // `into`.
    FillRecord(other, 0xFF);
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.what);
        // Fresh copies per case, so one case's edit never carries into the next.
        CConfigData edited = loaded;
        c.edit(edited);
        CConfigData into = other;
        // The loops below derive each expected field: the edited value where it differs from the
        // loaded one, otherwise `other`'s. For "a key", key 5 goes from 0x46 to 0x70, so into gets
        // 0x70 there and every other key stays 0xFFFFFFFF.
        CSettingsSession::ApplyChanges(loaded, edited, into);

        for (int i = 0; i < CConfigData::kKeyCount; ++i)
            EXPECT_EQ(into.KeyAssign[i], edited.KeyAssign[i] != loaded.KeyAssign[i]
                                             ? edited.KeyAssign[i]
                                             : other.KeyAssign[i]);
        for (int i = 0; i < CConfigData::kPadEntryCount; ++i)
            EXPECT_EQ(into.PadButtonAssign[i],
                      edited.PadButtonAssign[i] != loaded.PadButtonAssign[i]
                          ? edited.PadButtonAssign[i]
                          : other.PadButtonAssign[i]);
        for (int i = 0; i < CConfigData::kPlayerCount; ++i)
            EXPECT_EQ(into.PlayerAssign[i], edited.PlayerAssign[i] != loaded.PlayerAssign[i]
                                                ? edited.PlayerAssign[i]
                                                : other.PlayerAssign[i]);
        // Flags are compared field by field through GetBits, because one word holds several fields
        // and only the changed ones may move.
        for (const CConfigData::FlagBits field : CConfigData::kFlagFields) {
            SCOPED_TRACE(::testing::Message() << "word " << field.word << " bit " << field.shift);
            EXPECT_EQ(into.GetBits(field), edited.GetBits(field) != loaded.GetBits(field)
                                               ? edited.GetBits(field)
                                               : other.GetBits(field));
        }
        // Pass-through bits belong to no field, so they keep `other`'s ones in both words, even
        // after the reset.
        EXPECT_EQ(into.flags1 & CConfigData::kFlags1PassThrough, CConfigData::kFlags1PassThrough);
        EXPECT_EQ(into.flags2 & CConfigData::kFlags2PassThrough, CConfigData::kFlags2PassThrough);
        // The extra words have no field either; the AND of the three is all ones only if each
        // stayed 0xFFFFFFFF.
        EXPECT_EQ(into.extra1 & into.extra2 & into.extra3, 0xFFFFFFFFu);
    }
}

// Every flag bit that is not passed through belongs to exactly one field.
TEST(SaveChanges, TheFieldsCoverEveryFlagBitThatIsNotPassedThrough) {
    std::uint32_t covered[2] = {0, 0};
    for (const CConfigData::FlagBits field : CConfigData::kFlagFields) {
        // The field's mask moved to its place in the word: a mask of 3 at shift 1 claims 0x6.
        // `word` is 1 or 2, hence the index word - 1.
        const std::uint32_t bits = field.mask << field.shift;
        EXPECT_EQ(covered[field.word - 1] & bits, 0u) << "overlap at bit " << field.shift;
        covered[field.word - 1] |= bits;
    }
    // Equality with the complement means no field reaches into a pass-through bit and no other bit
    // is left without a field.
    EXPECT_EQ(covered[0], ~CConfigData::kFlags1PassThrough);
    EXPECT_EQ(covered[1], ~CConfigData::kFlags2PassThrough);
}

// What the ordinary save of the edited record writes, in a folder of its own.
struct PlainSave {
    Bytes config;
    Bytes config2;
};
// The reference for the byte comparison: LoadAll, the edit, then SaveConfig and SaveConfig2, each
// expected to return 1. Both files are read before the GameDir goes out of scope.
PlainSave SavePlainly(const Bytes& config, const Bytes& config2,
                      const std::function<void(CConfigData&)>& edit) {
    GameDir dir;
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);
    CConfigData record;
    record.LoadAll();
    edit(record);
    EXPECT_EQ(record.SaveConfig(), 1);
    EXPECT_EQ(record.SaveConfig2(), 1);
    return {dir.Read("config.dat"), dir.Read("config2.dat")};
}

TEST(SaveChanges, FilesNobodyElseTouchedGetTheBytesOfTheOrdinarySave) {
    struct Start {
        const char* what;
        Bytes config;
        Bytes config2;
    };
    // DistinctConfig with three bytes behind it, a tail the save has to keep.
    Bytes longConfig = DistinctConfig();
    longConfig.insert(longConfig.end(), {0xAB, 0xCD, 0xEF});
    // Whole files, files with tails (config2.dat of version 995 with an extra word), files of 100
    // and 16 bytes, and config2.dat of version 994; both saves start from whatever the load makes
    // of these.
    const Start starts[] = {
        {"whole files", DistinctConfig(), Config2(0x8BADF00D, 0xCAFEBABE, 7, 8, 9)},
        {"files with tails", longConfig,
         Config2File(995, 0x8BADF00D, 0xCAFEBABE, 7, 8, 9, 0x12345678)},
        {"short files", Bytes(100, 0x11), Bytes(16, 0x22)},
        {"a wrong version", DistinctConfig(), Config2File(994, 1, 2, 3, 4, 5)},
    };
    // Every start with every edit: 4 starts by 8 edits, 32 pairs.
    for (const Start& start : starts) {
        for (const ChangeCase& c : kChanges) {
            SCOPED_TRACE(std::string(start.what) + ", " + c.what);
            // The reference runs first in its own folder; the same start is then written again
            // here for the session.
            const PlainSave plain = SavePlainly(start.config, start.config2, c.edit);
            GameDir dir;
            dir.Write("config.dat", start.config);
            dir.Write("config2.dat", start.config2);
            CSettingsSession session;
            LockToWrite(session);
            CConfigData loaded;
            ASSERT_TRUE(session.Load(loaded, nullptr));
            CConfigData edited = loaded;
            c.edit(edited);
            CConfigData written;
            // Nobody writes between the load and the save, so the files read again hold what was
            // loaded, and the result must equal the ordinary save's bytes.
            EXPECT_TRUE(session.SaveChanges(loaded, edited, written, nullptr).written);
            EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(plain.config));
            EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(plain.config2));
        }
    }
}

TEST(SaveChanges, AnotherWritersChangesAndTailsStay) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    CSettingsSession session;
    LockToWrite(session);
    CConfigData loaded;
    ASSERT_TRUE(session.Load(loaded, nullptr));
    CConfigData edited = loaded;
    edited.KeyAssign[2] = 0x70;
    edited.SetSmallScreen(1);

    // Meanwhile another writer changed other fields, a pass-through bit and the
    // extra words, and left longer files.
    CConfigData theirs = loaded;
    // A field of the editor's file other than key 2 and a flag other than SmallScreen, so neither
    // edit touches what they changed.
    theirs.KeyAssign[0] = 0x5A;
    theirs.SetFullScreen(1);
    // ORing in the whole mask sets every pass-through bit, which no field covers and the merge
    // must keep.
    theirs.flags1 |= CConfigData::kFlags1PassThrough;
    theirs.extra2 = 0xFEEDFACE;
    ASSERT_EQ(theirs.SaveConfig(), 1);
    ASSERT_EQ(theirs.SaveConfig2(), 1);
    // Four-byte tails go behind both files after theirs are saved, so each file is longer than its
    // record.
    Bytes config = dir.Read("config.dat");
    Bytes config2 = dir.Read("config2.dat");
    config.insert(config.end(), {1, 2, 3, 4});
    config2.insert(config2.end(), {5, 6, 7, 8});
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);

    CConfigData written;
    ASSERT_TRUE(session.SaveChanges(loaded, edited, written, nullptr).written);
    // The expected pair is theirs plus the editor's two changes, with both tails in place.
    CConfigData both = theirs;
    both.KeyAssign[2] = 0x70;
    both.SetSmallScreen(1);
    Bytes expectedConfig = ConfigBytes(both);
    expectedConfig.insert(expectedConfig.end(), {1, 2, 3, 4});
    Bytes expectedConfig2 =
        Config2(both.flags1, both.flags2, both.extra1, both.extra2, both.extra3);
    expectedConfig2.insert(expectedConfig2.end(), {5, 6, 7, 8});
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(expectedConfig));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(expectedConfig2));
}

// A file that cannot be read at save time is not written over with defaults; the
// pair is left as it was.
TEST(SaveChanges, AFileThatCannotBeReadAgainIsNotWrittenNorIsTheOther) {
    // Each file in turn is made unreadable while the other stays intact.
    for (const char* unreadable : {"config.dat", "config2.dat"}) {
        SCOPED_TRACE(unreadable);
        GameDir dir;
        dir.Write("config.dat", DefaultConfig());
        dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
        CSettingsSession session;
        LockToWrite(session);
        CConfigData loaded;
        ASSERT_TRUE(session.Load(loaded, nullptr));
        CConfigData edited = loaded;
        edited.KeyAssign[0] = 0x70;
        edited.SetFullScreen(1);
        // Removed and replaced by a directory of the same name: the path exists but cannot be read
        // as a file.
        std::filesystem::remove(dir.SystemPath(unreadable));
        std::filesystem::create_directory(dir.SystemPath(unreadable));
        const std::string other =
            std::string(unreadable) == "config.dat" ? "config2.dat" : "config.dat";
        // Read before the save, so the last check compares against what stood there.
        const Bytes otherBefore = dir.Read(other);

        CConfigData written;
        const CSettingsSession::SaveResult result =
            session.SaveChanges(loaded, edited, written, nullptr);
        // The flags name only the file that failed, and heldOpen is expected false.
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.configFailed, std::string(unreadable) == "config.dat");
        EXPECT_EQ(result.config2Failed, std::string(unreadable) == "config2.dat");
        EXPECT_FALSE(result.heldOpen);
        EXPECT_EQ(Hex(dir.Read(other)), Hex(otherBefore));
    }
}

} // namespace
