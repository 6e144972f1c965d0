// What the settings window's close writes: the fields the player acted on take the
// window's values, every other field keeps what the files hold at close (a value the
// window only normalised is written where nobody else changed the field), and a file
// that no longer loads is what the window showed. Each case's bytes are written out.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "config/ChangeMerge.h"
#include "config/FieldSet.h"
#include "config/Patience.h"
#include "config/SettingsSession.h"
#include "tests/store/RecordFixture.h"

namespace {

// Every writer holds the folder's lock: a save without it writes nothing.
void LockToWrite(CSettingsSession& session) {
    std::string reason;
    ASSERT_TRUE(session.Lock(CSettingsSession::Use::Write, CPatience(), reason)) << reason;
}

// Offsets of the words the cases touch.
constexpr std::size_t Key(int entry) {
    return 4 * static_cast<std::size_t>(entry);
}
constexpr std::size_t Pad(int entry) {
    return 64 + 4 * static_cast<std::size_t>(entry);
}
constexpr std::size_t Player(int entry) {
    return 160 + 4 * static_cast<std::size_t>(entry);
}
constexpr std::size_t kFlags1 = 4, kFlags2 = 8, kExtra2 = 16, kTrailer = 24;

// `bytes` with the words at the offsets given.
Bytes With(Bytes bytes, std::initializer_list<std::pair<std::size_t, std::uint32_t>> words) {
    for (const auto& [offset, word] : words)
        PutWord(bytes, offset, word);
    return bytes;
}
Bytes Tailed(Bytes bytes, std::initializer_list<std::uint8_t> tail) {
    bytes.insert(bytes.end(), tail);
    return bytes;
}

// The files at start: distinct words (key i is 0x01020300 + i, pad i 0x01020310 + i,
// player i 0x01020328 + i), the game's own bit 27 of flags1, bits of its own in flags2
// and a screenshot format of 3, which the window's list has no entry for; tails behind
// both.
constexpr std::uint32_t kStartFlags1 = 0x8A25E200; // the defaults and bit 27
constexpr std::uint32_t kStartFlags2 = 0xA5A50006; // ScreenshotFormat 3
const Bytes kConfig = DistinctConfig();
const Bytes kStartConfig = Tailed(kConfig, {0xAB, 0xCD, 0xEF, 0x01});
const Bytes kStartConfig2 =
    Tailed(Config2File(995, kStartFlags1, kStartFlags2, 7, 8, 9, 0x12345678), {0x5E, 0x5E});

using PlayerActs = std::function<void(CConfigData& shown, CFieldSet& acted)>;
using OtherWriter = std::function<void(const GameDir& dir)>;

struct MergeCase {
    const char* what;
    Bytes config;  // at start; empty: missing
    Bytes config2; // at start; empty: missing
    PlayerActs player;
    OtherWriter meanwhile; // between the window's load and its close
    Bytes expectConfig;
    Bytes expectConfig2;
};

void Nothing(CConfigData&, CFieldSet&) {}
void Nobody(const GameDir&) {}

// Another writer's change: words put into a file as it is.
OtherWriter Puts(const char* file, std::initializer_list<std::pair<std::size_t, std::uint32_t>> w) {
    const std::vector<std::pair<std::size_t, std::uint32_t>> words(w);
    return [file, words](const GameDir& dir) {
        Bytes bytes = dir.Read(file);
        for (const auto& [offset, word] : words)
            PutWord(bytes, offset, word);
        dir.Write(file, bytes);
    };
}
OtherWriter Both(OtherWriter first, OtherWriter second) {
    return [first, second](const GameDir& dir) {
        first(dir);
        second(dir);
    };
}
OtherWriter Removes(const char* file) {
    return [file](const GameDir& dir) { std::filesystem::remove(dir.SystemPath(file)); };
}
OtherWriter Writes(const char* file, Bytes bytes) {
    return [file, bytes](const GameDir& dir) { dir.Write(file, bytes); };
}

void ResetAll(CConfigData& shown, CFieldSet& acted) {
    shown.SetDefaultFlags();
    shown.SetDefaultPlayers();
    shown.SetDefaultKeys();
    shown.SetDefaultPads();
    acted.Add(CFieldSet::Everything());
}

const MergeCase kCases[] = {
    {"nothing done and nobody else: the bytes of an ordinary save, tails kept, 3 as 0",
     kStartConfig, kStartConfig2, Nothing, Nobody, kStartConfig,
     With(kStartConfig2, {{kFlags2, 0xA5A50000}, {kTrailer, 0}})},
    {"a normalised value another run changed meanwhile is that run's", kStartConfig,
     kStartConfig2, Nothing, Puts("config2.dat", {{kFlags2, 0xA5A50002}}), kStartConfig,
     With(kStartConfig2, {{kFlags2, 0xA5A50002}, {kTrailer, 0}})},
    {"a normalised value is written where the other run changed another field", kStartConfig,
     kStartConfig2, Nothing, Puts("config2.dat", {{kFlags1, kStartFlags1 | 2u}}), kStartConfig,
     With(kStartConfig2, {{kFlags1, kStartFlags1 | 2u}, {kFlags2, 0xA5A50000}, {kTrailer, 0}})},
    {"the reset wins for every field it covers, even where the default is what was loaded",
     kStartConfig, kStartConfig2, ResetAll,
     Both(Puts("config.dat", {{Key(0), 0x5A}, {Pad(3), 9}, {Player(7), 0}}),
          // full screen, screenshot format 2, a bit of the game's, an extra word
          Puts("config2.dat",
               {{kFlags1, kStartFlags1 | 2u}, {kFlags2, 0xA5A50044}, {kExtra2, 0xFEEDFACE}})),
     Tailed(DefaultConfig(), {0xAB, 0xCD, 0xEF, 0x01}),
     With(kStartConfig2,
          {{kFlags1, 0x8A25E200}, {kFlags2, 0xA5A50040}, {kExtra2, 0xFEEDFACE}, {kTrailer, 0}})},
    {"the keys' reset covers the keys only",
     kStartConfig, kStartConfig2,
     [](CConfigData& shown, CFieldSet& acted) {
         shown.SetDefaultKeys();
         acted.Add(CFieldSet::AllKeys());
     },
     Puts("config.dat", {{Key(0), 0x5A}, {Key(15), 0x70}, {Player(7), 0}}),
     // the default keys (up, down, left, right, A to D; keyboard 1, then 2), the other's player
     With(kStartConfig, {{Key(0), 0x26}, {Key(1), 0x57}, {Key(2), 0x28}, {Key(3), 0x53},
                         {Key(4), 0x25}, {Key(5), 0x41}, {Key(6), 0x27}, {Key(7), 0x44},
                         {Key(8), 0x31}, {Key(9), 0x5A}, {Key(10), 0x32}, {Key(11), 0x58},
                         {Key(12), 0x33}, {Key(13), 0x43}, {Key(14), 0x34}, {Key(15), 0x56},
                         {Player(7), 0}}),
     With(kStartConfig2, {{kFlags2, 0xA5A50000}, {kTrailer, 0}})},
    {"the player's acts win over the other run's change of the same fields; its others stay",
     kStartConfig, kStartConfig2,
     [](CConfigData& shown, CFieldSet& acted) {
         shown.KeyAssign[2] = 0x70;
         shown.PadButtonAssign[5] = 7;
         shown.PlayerAssign[3] = 5;
         // Ticked and unticked: full screen as loaded, but the player's say.
         shown.SetFullScreen(1);
         shown.SetFullScreen(0);
         acted.Add(CFieldSet::Key(2))
             .Add(CFieldSet::PadButton(5))
             .Add(CFieldSet::Player(3))
             .Add(CFieldSet::Flag(CConfigData::kFullScreenBits));
     },
     Both(Puts("config.dat", {{Key(0), 0x5A}, {Key(2), 0x5A}, {Pad(5), 3}, {Player(3), 0}}),
          Puts("config2.dat", {{kFlags1, kStartFlags1 | 3u}})),
     With(kStartConfig, {{Key(0), 0x5A}, {Key(2), 0x70}, {Pad(5), 7}, {Player(3), 5}}),
     With(kStartConfig2, {{kFlags1, kStartFlags1 | 1u}, {kFlags2, 0xA5A50000}, {kTrailer, 0}})},
    {"config.dat removed meanwhile comes back as the window showed it", kStartConfig,
     kStartConfig2,
     [](CConfigData& shown, CFieldSet& acted) {
         shown.KeyAssign[2] = 0x70;
         acted.Add(CFieldSet::Key(2));
     },
     Removes("config.dat"), With(kConfig, {{Key(2), 0x70}}),
     With(kStartConfig2, {{kFlags2, 0xA5A50000}, {kTrailer, 0}})},
    {"config.dat cut short meanwhile is written whole as the window showed it", kStartConfig,
     kStartConfig2, Nothing, Writes("config.dat", Bytes(100, 0x11)), kConfig,
     With(kStartConfig2, {{kFlags2, 0xA5A50000}, {kTrailer, 0}})},
    {"config2.dat removed meanwhile comes back as the window showed it, extra words included",
     kStartConfig, kStartConfig2,
     [](CConfigData& shown, CFieldSet& acted) {
         shown.SetLogInfo(1);
         acted.Add(CFieldSet::Flag(CConfigData::kLogInfoBits));
     },
     Removes("config2.dat"), kStartConfig, Config2(kStartFlags1, 0xA5A50008, 7, 8, 9)},
    {"config2.dat of another version meanwhile is what the window showed", kStartConfig,
     kStartConfig2, Nothing, Writes("config2.dat", Config2File(994, 0, 0, 1, 2, 3)), kStartConfig,
     Config2(kStartFlags1, 0xA5A50000, 7, 8, 9)},
    {"config2.dat missing at start and written meanwhile: its values stay, the act lands",
     kStartConfig, Bytes(),
     [](CConfigData& shown, CFieldSet& acted) {
         shown.SetNoAlphaTest(1);
         acted.Add(CFieldSet::Flag(CConfigData::kNoAlphaTestBits));
     },
     Writes("config2.dat", Config2(kStartFlags1 | 2u, 0xA5A50004, 1, 2, 3)), kStartConfig,
     Config2(kStartFlags1 | 2u | 0x80u, 0xA5A50004, 1, 2, 3)},
};

TEST(ChangeMerge, TheCloseWritesWhatThePlayerDidOntoTheFilesAsTheyAre) {
    for (const MergeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        if (!c.config.empty())
            dir.Write("config.dat", c.config);
        if (!c.config2.empty())
            dir.Write("config2.dat", c.config2);
        CSettingsSession session;
        LockToWrite(session);
        CConfigData loaded;
        ASSERT_TRUE(session.Load(loaded, nullptr));
        // What the window shows: the screenshot list has no entry for 3 and shows it as
        // its first, so every close stores it as 0, acted on or not.
        CConfigData shown = loaded;
        if (shown.GetScreenshotFormat() == 3)
            shown.SetScreenshotFormat(0);
        CFieldSet acted;
        c.player(shown, acted);
        c.meanwhile(dir);

        CConfigData written;
        const CSettingsSession::SaveResult result =
            session.SaveChanges(CChangeMerge(loaded, shown, acted), written, nullptr);
        EXPECT_TRUE(result.written);
        EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(c.expectConfig));
        EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(c.expectConfig2));
    }
}

// Each set names exactly its fields, and a reset's set every field its default
// operation sets (the flag fields being every flag bit that is not the game's own).
TEST(ChangeMerge, AFieldSetHoldsWhatWasAddedAndAResetCoversItsBlock) {
    const CFieldSet one = CFieldSet().Add(CFieldSet::Key(15)).Add(CFieldSet::PadButton(23));
    EXPECT_TRUE(one.HasKey(15));
    EXPECT_TRUE(one.HasPadButton(23));
    EXPECT_FALSE(one.HasKey(14));
    EXPECT_FALSE(one.HasPadButton(15)) << "a key's entry is not a pad button's";
    EXPECT_FALSE(one.HasPlayer(7));
    EXPECT_TRUE(CFieldSet().Empty());
    EXPECT_FALSE(one.Empty());

    const CFieldSet screenshot = CFieldSet::Flag(CConfigData::kScreenshotFormatBits);
    EXPECT_TRUE(screenshot.HasFlag(CConfigData::kScreenshotFormatBits));
    EXPECT_FALSE(screenshot.HasFlag(CConfigData::kIgnoreErrorsBits)) << "the bit below";
    EXPECT_FALSE(screenshot.HasFlag(CConfigData::kLogInfoBits)) << "the bit above";
    EXPECT_FALSE(screenshot.HasFlag(CConfigData::kTextureFormatBits)) << "flags1's bits 1 and 2";

    const CFieldSet all = CFieldSet::Everything();
    for (int i = 0; i < CConfigData::kKeyCount; ++i)
        EXPECT_TRUE(all.HasKey(i) && CFieldSet::AllKeys().HasKey(i)) << i;
    EXPECT_FALSE(CFieldSet::AllKeys().HasKey(CConfigData::kKeyCount));
    for (int i = 0; i < CConfigData::kPadEntryCount; ++i)
        EXPECT_TRUE(all.HasPadButton(i) && !CFieldSet::AllKeys().HasPadButton(i)) << i;
    for (int i = 0; i < CConfigData::kPlayerCount; ++i)
        EXPECT_TRUE(all.HasPlayer(i) && !CFieldSet::AllPadButtons().HasPlayer(i)) << i;
    for (const CConfigData::FlagBits field : CConfigData::kFlagFields)
        EXPECT_TRUE(all.HasFlag(field) && !CFieldSet::AllKeys().HasFlag(field)) << field.shift;
}

// Every flag bit that is not passed through belongs to exactly one field, so a reset's
// set, made of the fields, covers all that SetDefaultFlags may change.
TEST(ChangeMerge, TheFieldsCoverEveryFlagBitThatIsNotPassedThrough) {
    std::uint32_t covered[2] = {0, 0};
    for (const CConfigData::FlagBits field : CConfigData::kFlagFields) {
        const std::uint32_t bits = field.mask << field.shift;
        EXPECT_EQ(covered[field.word - 1] & bits, 0u) << "overlap at bit " << field.shift;
        covered[field.word - 1] |= bits;
    }
    EXPECT_EQ(covered[0], ~CConfigData::kFlags1PassThrough);
    EXPECT_EQ(covered[1], ~CConfigData::kFlags2PassThrough);
    for (const std::uint8_t pattern : {0x00, 0xFF}) {
        CConfigData record;
        FillRecord(record, pattern);
        const CConfigData before = record;
        record.SetDefaultFlags();
        EXPECT_EQ((record.flags1 ^ before.flags1) & CConfigData::kFlags1PassThrough, 0u);
        EXPECT_EQ((record.flags2 ^ before.flags2) & CConfigData::kFlags2PassThrough, 0u);
    }
}

// A file that cannot be read at close is not written over, and neither is the other:
// the pair is left as it was, whatever the player did.
TEST(ChangeMerge, AFileThatCannotBeReadAtCloseIsNotWrittenNorIsTheOther) {
    for (const char* unreadable : {"config.dat", "config2.dat"}) {
        SCOPED_TRACE(unreadable);
        GameDir dir;
        dir.Write("config.dat", DefaultConfig());
        dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
        CSettingsSession session;
        LockToWrite(session);
        CConfigData loaded;
        ASSERT_TRUE(session.Load(loaded, nullptr));
        CConfigData shown = loaded;
        CFieldSet acted;
        ResetAll(shown, acted);
        shown.KeyAssign[0] = 0x70;
        shown.SetFullScreen(1);
        std::filesystem::remove(dir.SystemPath(unreadable));
        std::filesystem::create_directory(dir.SystemPath(unreadable));
        const std::string other =
            std::string(unreadable) == "config.dat" ? "config2.dat" : "config.dat";
        const Bytes otherBefore = dir.Read(other);

        CConfigData written;
        const CSettingsSession::SaveResult result =
            session.SaveChanges(CChangeMerge(loaded, shown, acted), written, nullptr);
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.configFailed, std::string(unreadable) == "config.dat");
        EXPECT_EQ(result.config2Failed, std::string(unreadable) == "config2.dat");
        EXPECT_FALSE(result.heldOpen);
        EXPECT_EQ(Hex(dir.Read(other)), Hex(otherBefore));
    }
}

} // namespace
