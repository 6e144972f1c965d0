// Getters and setters of the flag words: each setter's rule, and that no setter
// ever touches a bit outside its own field.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "tests/store/RecordFixture.h"

namespace {

// Marks a case where the setter must leave its field as it was. The test then compares against the
// field read from the word before the call.
constexpr std::optional<std::uint32_t> kUnchanged = std::nullopt;

// One row per setter. The word, shift and mask place the field, and cases pairs each argument with
// the field value expected afterwards. The test checks the field and also checks that every bit
// outside the field stays as it was.
struct SetterRule {
    const char* name;
    int word;            // 1: flags1, 2: flags2
    int shift;
    std::uint32_t mask;  // field mask before shifting
    // Each setter is wrapped to take a uint32. Int setters get the value cast to int32, so
    // 0xFFFFFFFF arrives as -1 and 0x80000000 as the most negative int.
    std::function<void(CConfigData&, std::uint32_t)> set;
    // argument -> stored field value (kUnchanged: the field keeps what it held)
    std::vector<std::pair<std::uint32_t, std::optional<std::uint32_t>>> cases;
};

using R = CConfigData;
// Any nonzero argument stores 1, including -1 and the most negative int after the cast. So the
// setter tests for nonzero rather than copying bit 0, and 2 also stores 1.
const std::vector<std::pair<std::uint32_t, std::optional<std::uint32_t>>> kOneBit = {
    {0, 0}, {1, 1}, {2, 1}, {0xFFFFFFFF, 1}, {0x80000000, 1}};
// The stored bit is the opposite of the argument: 0 stores 1 and every nonzero value stores 0.
const std::vector<std::pair<std::uint32_t, std::optional<std::uint32_t>>> kInverted = {
    {0, 1}, {1, 0}, {2, 0}, {0xFFFFFFFF, 0}, {0x80000000, 0}};

// Adapts a pointer to an int32 setter into the std::function shape of SetterRule::set.
auto Int(void (R::*setter)(std::int32_t)) {
    return [setter](R& r, std::uint32_t v) { (r.*setter)(static_cast<std::int32_t>(v)); };
}

const std::vector<SetterRule>& Rules() {
    // TextureFormat maps codes 21, 25, 26 and 29 to 3, 0, 1 and 2, and leaves the field for any
    // other code. NumberSetting stores 0 below 20 and caps at 99. SettingA stores the argument
    // minus one in two bits: 0 gives -1 & 3 = 3, 5 gives 4 & 3 = 0, and 0xFFFFFFFF gives -2 & 3 =
    // 2. SettingB, SettingC and ScreenshotFormat keep only the low bits of the argument, so 13
    // gives 5, 9 gives 1 and 7 gives 3.
    static const std::vector<SetterRule> rules = {
        {"SmallScreen", 1, 0, 1, Int(&R::SetSmallScreen), kOneBit},
        {"FullScreen", 1, 1, 1, Int(&R::SetFullScreen), kOneBit},
        {"TextureFormat", 1, 2, 3, Int(&R::SetTextureFormat),
         {{21, 3}, {25, 0}, {26, 1}, {29, 2}, {22, kUnchanged}, {0, kUnchanged},
          {0xFFFFFFFF, kUnchanged}}},
        {"DeviceType", 1, 4, 3, Int(&R::SetDeviceType),
         {{1, 0}, {2, 1}, {3, 2}, {0, kUnchanged}, {4, kUnchanged}, {0xFFFFFFFF, kUnchanged}}},
        {"Option6", 1, 6, 1, Int(&R::SetOption6), kOneBit},
        {"NoAlphaTest", 1, 7, 1, Int(&R::SetNoAlphaTest), kOneBit},
        {"DebugMode", 1, 8, 1, Int(&R::SetDebugMode), kOneBit},
        {"ShowSearchResults", 1, 9, 1, Int(&R::SetShowSearchResults), kOneBit},
        {"PlayOpening", 1, 10, 1, Int(&R::SetPlayOpening), kOneBit},
        {"NumberSetting", 1, 11, 0x7F, [](R& r, std::uint32_t v) { r.SetNumberSetting(v); },
         {{0, 0}, {1, 0}, {19, 0}, {20, 20}, {60, 60}, {99, 99}, {100, 99}, {127, 99},
          {128, 99}, {0xFFFFFFFF, 99}}},
        {"SettingA", 1, 18, 3, Int(&R::SetSettingA),
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 3}, {5, 0}, {0xFFFFFFFF, 2}}},
        {"SettingB", 1, 20, 7, Int(&R::SetSettingB), {{0, 0}, {2, 2}, {7, 7}, {8, 0}, {13, 5}}},
        {"SettingC", 1, 23, 7, Int(&R::SetSettingC), {{0, 0}, {4, 4}, {7, 7}, {9, 1}}},
        {"PointLimitBreak", 1, 26, 1, Int(&R::SetPointLimitBreak), kOneBit},
        {"UseDirectInput", 1, 28, 1, Int(&R::SetUseDirectInput), kInverted},
        {"UseDirectSound", 1, 29, 1, Int(&R::SetUseDirectSound), kInverted},
        {"UseDirectShow", 1, 30, 1, Int(&R::SetUseDirectShow), kInverted},
        {"LogOutput", 1, 31, 1, Int(&R::SetLogOutput), kOneBit},
        {"IgnoreErrors", 2, 0, 1, Int(&R::SetIgnoreErrors), kOneBit},
        {"ScreenshotFormat", 2, 1, 3, Int(&R::SetScreenshotFormat),
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {4, 0}, {0xFFFFFFFF, 3}}},
        {"LogInfo", 2, 3, 1, Int(&R::SetLogInfo), kOneBit},
        {"LogDebug", 2, 4, 1, Int(&R::SetLogDebug), kOneBit},
        {"LogWarning", 2, 5, 1, Int(&R::SetLogWarning), kOneBit},
    };
    return rules;
}

class AccessorsTest : public ::testing::Test {
  protected:
    GameDir dir;
    // FillRecord refills the record before each check, so nothing from an earlier iteration
    // carries over.
    CConfigData record;
};

TEST_F(AccessorsTest, EverySetterStoresItsRuleAndTouchesNothingElse) {
    for (const SetterRule& rule : Rules()) {
        // Under the all-zero fill a setter that sets a stray bit fails, and under the all-ones
        // fill one that clears a stray bit fails.
        for (std::uint8_t pattern : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            for (const auto& [argument, expected] : rule.cases) {
                SCOPED_TRACE(::testing::Message() << rule.name << " pattern " << int(pattern)
                                                  << " argument " << argument);
                FillRecord(record, pattern);
                // Snapshot of the config bytes and both flag words before the set, to compare
                // against afterwards.
                const Bytes blocksBefore = ConfigBytes(record);
                const std::uint32_t words[2] = {record.flags1, record.flags2};
                rule.set(record, argument);

                // The field mask moved into place; for SettingB, 7 << 20 gives 0x700000.
                const std::uint32_t inPlace = rule.mask << rule.shift;
                // words[0] holds flags1 and words[1] holds flags2, so word - 1 picks the rule's
                // own word.
                const std::uint32_t before = words[rule.word - 1];
                const std::uint32_t after = rule.word == 1 ? record.flags1 : record.flags2;
                const std::uint32_t other = rule.word == 1 ? record.flags2 : record.flags1;
                EXPECT_EQ(after & ~inPlace, before & ~inPlace) << "bits outside the field";
                // 2 - word is the index of the other word: for word 1 it is 1, meaning flags2.
                EXPECT_EQ(other, words[2 - rule.word]) << "the other flag word";
                const std::uint32_t field = (after >> rule.shift) & rule.mask;
                // For kUnchanged, value_or turns the expectation into the field value read before
                // the call.
                EXPECT_EQ(field, expected.value_or((before >> rule.shift) & rule.mask));
                // FillRecord sets the extra fields to all ones under pattern 0xFF and to zero
                // otherwise.
                const std::uint32_t fill = pattern ? 0xFFFFFFFFu : 0u;
                EXPECT_EQ(record.extra1, fill);
                EXPECT_EQ(record.extra2, fill);
                EXPECT_EQ(record.extra3, fill);
                EXPECT_EQ(ConfigBytes(record), blocksBefore);
            }
        }
    }
}

// Checks each one-bit getter against its own bit, on its own word, in its own sense.
TEST_F(AccessorsTest, GettersReadTheirOwnBitsInTheirOwnSense) {
    struct Getter {
        const char* name;
        int word, shift;
        bool inverted;
        std::int32_t (R::*get)() const;
    };
    const Getter getters[] = {
        {"SmallScreen", 1, 0, false, &R::GetSmallScreen},
        {"FullScreen", 1, 1, false, &R::GetFullScreen},
        {"NoAlphaTest", 1, 7, false, &R::GetNoAlphaTest},
        {"DebugMode", 1, 8, false, &R::GetDebugMode},
        {"ShowSearchResults", 1, 9, false, &R::GetShowSearchResults},
        {"PlayOpening", 1, 10, false, &R::GetPlayOpening},
        {"PointLimitBreak", 1, 26, false, &R::GetPointLimitBreak},
        {"UseDirectInput", 1, 28, true, &R::GetUseDirectInput},
        {"UseDirectSound", 1, 29, true, &R::GetUseDirectSound},
        {"UseDirectShow", 1, 30, true, &R::GetUseDirectShow},
        {"LogOutput", 1, 31, false, &R::GetLogOutput},
        {"IgnoreErrors", 2, 0, false, &R::GetIgnoreErrors},
        {"LogInfo", 2, 3, false, &R::GetLogInfo},
        {"LogDebug", 2, 4, false, &R::GetLogDebug},
        {"LogWarning", 2, 5, false, &R::GetLogWarning},
    };
    for (const Getter& g : getters) {
        SCOPED_TRACE(g.name);
        // Only the getter's own bit set, then every bit but its own.
        for (bool ownBitSet : {true, false}) {
            FillRecord(record, 0);
            // In the first pass only the getter's bit is set; in the second, every bit but its
            // own. The other word is set to match, 0 or all ones, so a getter reading the wrong
            // word or bit gives the wrong answer.
            const std::uint32_t word = ownBitSet ? (1u << g.shift) : ~(1u << g.shift);
            (g.word == 1 ? record.flags1 : record.flags2) = word;
            (g.word == 1 ? record.flags2 : record.flags1) = ownBitSet ? 0u : 0xFFFFFFFFu;
            // The expected value is 1 when the bit state differs from inverted. For
            // UseDirectInput, bit 28 set therefore reads 0.
            EXPECT_EQ((record.*g.get)(), (ownBitSet != g.inverted) ? 1 : 0);
        }
    }
}

TEST_F(AccessorsTest, ScreenshotFormatReadsBothBitsOnly) {
    FillRecord(record, 0xFF);
    EXPECT_EQ(record.GetScreenshotFormat(), 3);
    FillRecord(record, 0);
    // 0xFFFFFFF9 clears only bits 1 and 2, so a getter that picks up a neighbouring bit would not
    // read 0.
    record.flags2 = 0xFFFFFFF9;  // everything but bits 1-2
    EXPECT_EQ(record.GetScreenshotFormat(), 0);
    // Only the low two bits of 7 are stored, so the getter reads 3.
    record.SetScreenshotFormat(7);
    EXPECT_EQ(record.GetScreenshotFormat(), 3);
}

TEST_F(AccessorsTest, DirectSoundBoxRoundTrip) {
    FillRecord(record, 0);
    // With every other bit zero, flags1 shows the whole effect of each set.
    record.flags1 = 1u << 29;  // NoDirectSound set: the box shows unchecked
    EXPECT_EQ(record.GetUseDirectSound(), 0);
    record.SetUseDirectSound(1);
    EXPECT_EQ(record.flags1, 0u);
    record.SetUseDirectSound(0);
    EXPECT_EQ(record.flags1, 1u << 29);
}

TEST_F(AccessorsTest, TextureFormatKeepsUnknownCodesAfterAKnownOne) {
    FillRecord(record, 0);
    // 26 stores 1, then 21 stores 3; the unknown code 22 must then leave 3 in place.
    record.SetTextureFormat(26);
    record.SetTextureFormat(21);
    EXPECT_EQ((record.flags1 >> 2) & 3u, 3u);
    record.SetTextureFormat(22);
    EXPECT_EQ((record.flags1 >> 2) & 3u, 3u);
}

TEST_F(AccessorsTest, DefaultFlagsOnAnAllZeroRecord) {
    FillRecord(record, 0);
    // Starting from all zeros, SetDefaultFlags must produce exactly the default word, and bits
    // 28-30 stay clear so the three Use getters read 1.
    record.SetDefaultFlags();
    EXPECT_EQ(record.flags1, kDefaultFlags1);
    // ShowSearchResults and LogOutput on, NumberSetting 60 at shift 11, and SettingA, SettingB and
    // SettingC at 1, 2 and 4.
    EXPECT_EQ(record.flags1, (1u << 9) | (60u << 11) | (1u << 18) | (2u << 20) | (4u << 23) |
                                 (1u << 31));
    EXPECT_EQ(record.flags2, 0u);
    EXPECT_EQ(record.GetUseDirectInput(), 1);
    EXPECT_EQ(record.GetUseDirectSound(), 1);
    EXPECT_EQ(record.GetUseDirectShow(), 1);
}

TEST_F(AccessorsTest, DefaultFlagsKeepPassThroughBitsBlocksAndLoadResults) {
    FillRecord(record, 0xFF);
    // From all ones, only the known fields are reset.
    record.SetDefaultFlags();
    // Bit 27 of flags1 and bits 6-31 of flags2 belong to the game.
    EXPECT_EQ(record.flags1, kDefaultFlags1 | (1u << 27));
    // 0xFFFFFFC0 keeps bits 6-31 and clears bits 0-5.
    EXPECT_EQ(record.flags2, 0xFFFFFFC0u);
    // Bit 26 was set by the fill, and the defaults clear it.
    EXPECT_EQ(record.GetPointLimitBreak(), 0);
    EXPECT_EQ(record.extra1, 0xFFFFFFFFu);
    EXPECT_EQ(record.extra2, 0xFFFFFFFFu);
    EXPECT_EQ(record.extra3, 0xFFFFFFFFu);
    // The load results keep the -1 written by the all-ones fill.
    EXPECT_EQ(record.ConfigLoaded, -1);
    EXPECT_EQ(record.Config2Loaded, -1);
    for (std::uint32_t key : record.KeyAssign)
        EXPECT_EQ(key, 0xFFFFFFFFu);
}

TEST_F(AccessorsTest, BlockDefaultsOverwriteTheirBlockOnly) {
    struct Case {
        const char* name;
        void (R::*apply)();
        int firstWord, wordCount;  // the block's place in config.dat, in words
    };
    const Case cases[] = {{"keys", &R::SetDefaultKeys, 0, 16},
                          {"pads", &R::SetDefaultPads, 16, 24},
                          {"players", &R::SetDefaultPlayers, 40, 8}};
    const Bytes defaults = DefaultConfig();
    for (const Case& c : cases) {
        for (std::uint8_t pattern : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            SCOPED_TRACE(::testing::Message() << c.name << " pattern " << int(pattern));
            FillRecord(record, pattern);
            (record.*c.apply)();
            // The 192 bytes are 48 words: keys take 0-15, pads 16-39 and players 40-47. The
            // expected bytes are the fill pattern with only this block copied from DefaultConfig.
            Bytes expected(192, pattern);
            std::copy(defaults.begin() + 4 * c.firstWord,
                      defaults.begin() + 4 * (c.firstWord + c.wordCount),
                      expected.begin() + 4 * c.firstWord);
            EXPECT_EQ(Hex(ConfigBytes(record)), Hex(expected));
            const std::uint32_t fill = pattern ? 0xFFFFFFFFu : 0u;
            // The block defaults also leave both flag words at the fill value.
            EXPECT_EQ(record.flags1, fill);
            EXPECT_EQ(record.flags2, fill);
        }
    }
}

}  // namespace
