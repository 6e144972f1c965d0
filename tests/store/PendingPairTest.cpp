// The record of a save in progress: a pair torn on the disk (config.dat new,
// config2.dat old, as a kill between the two writes leaves it) is read as the record's
// pair by every load, written out by the next writer, and a record that is not whole
// is never taken for one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "config/Patience.h"
#include "config/PendingPair.h"
#include "config/SettingsSession.h"
#include "config/WindowSession.h"
#include "tests/store/RecordFixture.h"

namespace {

constexpr const char* kRecord = "quorvel-cfg.pending";

// The pair before and after a save that sets FullScreen and key 0.
struct Pair {
    Bytes config;
    Bytes config2;
};

Pair OldPair() {
    return {DefaultConfig(), Config2(kDefaultFlags1, 0)};
}

CConfigData NewRecord() {
    CConfigData record;
    record.SetDefaultKeys();
    record.SetDefaultPads();
    record.SetDefaultPlayers();
    record.SetDefaultFlags();
    record.SetFullScreen(1);
    record.KeyAssign[0] = 'Z';
    record.PlayerAssign[7] = 0; // a change late in config.dat too
    return record;
}

Pair NewPair() {
    const CConfigData record = NewRecord();
    unsigned char config2[CConfigData::kConfig2Length];
    record.Config2Image(config2);
    return {ConfigBytes(record), Bytes(config2, config2 + sizeof config2)};
}

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The record of the save from the old pair to the new one.
Bytes RecordBytes() {
    const std::string bytes =
        CPendingPair::Encode(NewRecord(), {Text(OldPair().config), Text(OldPair().config2)});
    return Bytes(bytes.begin(), bytes.end());
}

// What a save leaves behind it: the record of the pair it wrote, marked finished, in a
// regular file of its own.
bool IsFinished(const GameDir& dir) {
    const Bytes bytes = dir.Read(kRecord);
    const std::string magic = "QVDONE1\n";
    return !std::filesystem::is_symlink(dir.SystemPath(kRecord)) &&
           bytes.size() == CPendingPair::kLength &&
           std::equal(magic.begin(), magic.end(), bytes.begin());
}

// config.dat new, config2.dat old: the kill between the writes.
void WriteTornPair(const GameDir& dir) {
    dir.Write("config.dat", NewPair().config);
    dir.Write("config2.dat", OldPair().config2);
}

Pair PairLoaded(CSettingsSession& session) {
    CConfigData record;
    session.Load(record, nullptr);
    unsigned char config2[CConfigData::kConfig2Length];
    record.Config2Image(config2);
    return {ConfigBytes(record), Bytes(config2, config2 + sizeof config2)};
}

bool Locked(CSettingsSession& session, CSettingsSession::Use use) {
    std::string reason;
    return session.Lock(use, CPatience(std::chrono::milliseconds(0)), reason);
}

TEST(PendingPair, AWholeRecordIsThePairForReadersAndIsWrittenOutByAWriter) {
    GameDir dir;
    WriteTornPair(dir);
    dir.Write(kRecord, RecordBytes());
    {
        CSettingsSession reader;
        ASSERT_TRUE(Locked(reader, CSettingsSession::Use::Read));
        const Pair seen = PairLoaded(reader);
        EXPECT_EQ(Hex(seen.config), Hex(NewPair().config));
        EXPECT_EQ(Hex(seen.config2), Hex(NewPair().config2));
        EXPECT_TRUE(reader.PendingNote().empty());
        // A reader leaves the folder as it found it.
        EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(OldPair().config2));
        EXPECT_TRUE(dir.Exists(kRecord));
    }
    CSettingsSession writer;
    ASSERT_TRUE(Locked(writer, CSettingsSession::Use::Write));
    const Pair seen = PairLoaded(writer);
    EXPECT_EQ(Hex(seen.config2), Hex(NewPair().config2));
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(NewPair().config));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(NewPair().config2));
    EXPECT_TRUE(IsFinished(dir));
    // ... which no load takes for the pair.
    dir.Write("config2.dat", OldPair().config2);
    EXPECT_EQ(Hex(PairLoaded(writer).config2), Hex(OldPair().config2));
}

TEST(PendingPair, ARecordOverFilesWrittenSinceByAnotherProgramIsStaleAndNeverWrittenOut) {
    // The game (or a backup put back) wrote config2.dat after the save was cut off:
    // neither its old bytes nor its new ones.
    GameDir dir;
    WriteTornPair(dir);
    dir.Write(kRecord, RecordBytes());
    const Bytes theirs = Config2(kDefaultFlags1 ^ (1u << 7), 0);
    dir.Write("config2.dat", theirs);
    CSettingsSession session;
    ASSERT_TRUE(Locked(session, CSettingsSession::Use::Write));
    const Pair seen = PairLoaded(session);
    EXPECT_EQ(Hex(seen.config2), Hex(theirs));
    EXPECT_NE(session.PendingNote().find("written since"), std::string::npos)
        << session.PendingNote();
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(theirs)) << "nothing written out";
    CConfigData shown;
    CWindowSession window(shown);
    window.LoadAtStart();
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(theirs)) << "nor by the window's start";
}

TEST(PendingPair, AWriteCutInsideAFileLeavesTheRecordStanding) {
    // A power cut may keep any part of config.dat's one write: new bytes up to the cut,
    // old ones after it.
    GameDir dir;
    Bytes cut = OldPair().config;
    const Bytes fresh = NewPair().config;
    std::copy(fresh.begin(), fresh.begin() + 48, cut.begin());
    ASSERT_NE(cut, fresh);
    dir.Write("config.dat", cut);
    dir.Write("config2.dat", OldPair().config2);
    dir.Write(kRecord, RecordBytes());
    CSettingsSession session;
    ASSERT_TRUE(Locked(session, CSettingsSession::Use::Read));
    const Pair seen = PairLoaded(session);
    EXPECT_EQ(Hex(seen.config), Hex(fresh));
    EXPECT_EQ(Hex(seen.config2), Hex(NewPair().config2));
}

TEST(PendingPair, TheWindowsStartShowsTheRecordsPairAndWritesItOutForTheGame) {
    GameDir dir;
    WriteTornPair(dir);
    dir.Write(kRecord, RecordBytes());
    CConfigData shown;
    CWindowSession window(shown);
    window.LoadAtStart();
    EXPECT_EQ(shown.GetFullScreen(), 1);
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(NewPair().config));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(NewPair().config2));
    EXPECT_TRUE(IsFinished(dir));
}

TEST(PendingPair, ARecordThatIsNotWholeIsIgnoredWithOneLineAndReplacedByTheNextSave) {
    struct Case {
        const char* what;
        std::function<void(const GameDir&)> make;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"cut short",
         [](const GameDir& dir) {
             Bytes bytes = RecordBytes();
             bytes.pop_back();
             dir.Write(kRecord, bytes);
         },
         "cut short"},
        {"one byte of the pair changed",
         [](const GameDir& dir) {
             Bytes bytes = RecordBytes();
             bytes[8 + 192 + 4] ^= 0x02; // FullScreen in flags1
             dir.Write(kRecord, bytes);
         },
         "check"},
        {"longer than a record",
         [](const GameDir& dir) {
             Bytes bytes = RecordBytes();
             bytes.push_back(0);
             dir.Write(kRecord, bytes);
         },
         "too long"},
        {"empty", [](const GameDir& dir) { dir.Write(kRecord, Bytes()); }, "cut short"},
#ifndef _WIN32
        {"a link to a whole record",
         [](const GameDir& dir) {
             dir.Write("elsewhere", RecordBytes());
             std::filesystem::create_symlink("elsewhere", dir.SystemPath(kRecord));
         },
         "a symbolic link"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        WriteTornPair(dir);
        c.make(dir);
        CSettingsSession session;
        ASSERT_TRUE(Locked(session, CSettingsSession::Use::Write));
        CConfigData record;
        session.Load(record, nullptr);
        // The files as they are: config2.dat old.
        EXPECT_EQ(record.GetFullScreen(), 0);
        EXPECT_EQ(record.KeyAssign[0], static_cast<std::uint32_t>('Z'));
        EXPECT_NE(session.PendingNote().find(kRecord), std::string::npos) << session.PendingNote();
        EXPECT_NE(session.PendingNote().find(c.said), std::string::npos) << session.PendingNote();
        EXPECT_EQ(session.PendingNote().find('\n'), std::string::npos);

        EXPECT_TRUE(session.SaveBoth(NewRecord(), nullptr).written);
        EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(NewPair().config2));
        EXPECT_TRUE(IsFinished(dir));
        if (dir.Exists("elsewhere")) {
            EXPECT_EQ(Hex(dir.Read("elsewhere")), Hex(RecordBytes()));
        }
    }
}

TEST(PendingPair, ARecordCutShortOverAFinishedOneIsNeverWhole) {
    // A save whose record write stops early (a file-size limit of 192 bytes) leaves
    // the start of its record over the end of the last finished one; with config.dat
    // unchanged, those bytes are those of the last save's record begun.
    GameDir dir;
    CSettingsSession session;
    ASSERT_TRUE(Locked(session, CSettingsSession::Use::Write));
    ASSERT_TRUE(session.SaveBoth(NewRecord(), nullptr).written);
    Bytes onDisk = dir.Read(kRecord);
    CConfigData flagsOnly = NewRecord();
    flagsOnly.SetLogOutput(1);
    const std::string begun =
        CPendingPair::Encode(flagsOnly, {Text(NewPair().config), Text(NewPair().config2)});
    std::copy(begun.begin(), begun.begin() + 192, onDisk.begin());
    dir.Write(kRecord, onDisk);
    CConfigData read;
    CPendingPair pending;
    EXPECT_EQ(pending.Read(read), CPendingPair::Found::Damaged);
}

TEST(PendingPair, AFolderInTheRecordsPlaceRefusesEverySaveAndLeavesThePair) {
    GameDir dir;
    const Pair old = OldPair();
    dir.Write("config.dat", old.config);
    dir.Write("config2.dat", old.config2);
    std::filesystem::create_directory(dir.SystemPath(kRecord));
    CSettingsSession session;
    ASSERT_TRUE(Locked(session, CSettingsSession::Use::Write));
    CConfigData record;
    session.Load(record, nullptr);
    EXPECT_NE(session.PendingNote().find(kRecord), std::string::npos);
    const CSettingsSession::SaveResult saved = session.SaveBoth(NewRecord(), nullptr);
    EXPECT_FALSE(saved.written);
    EXPECT_TRUE(saved.untouched);
    EXPECT_NE(saved.configWhy.find(kRecord), std::string::npos) << saved.configWhy;
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(old.config));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(old.config2));
}

} // namespace
