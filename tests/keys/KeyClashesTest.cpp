// Which keyboard assignments share a key: the same key on two actions or on both keyboards,
// the generic Shift, Ctrl and Alt beside their sided keys, and the defaults without any.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>

#include "config/ConfigData.h"
#include "keys/KeyClashes.h"

namespace {

using Keys = std::uint32_t[CKeyClashes::kEntryCount];

// A start where no two entries share a key: the letters A to P.
void DistinctKeys(Keys& keys) {
    for (int e = 0; e < CKeyClashes::kEntryCount; ++e)
        keys[e] = 0x41u + static_cast<std::uint32_t>(e);
}

CKeyClashes::Entries Bits(std::initializer_list<int> entries) {
    unsigned bits = 0;
    for (int e : entries)
        bits |= 1u << e;
    return static_cast<CKeyClashes::Entries>(bits);
}

struct ClashCase {
    const char* name;
    std::map<int, std::uint32_t> changed; // entry -> code, over the distinct keys
    // entry -> the other entries it clashes with; every entry not listed clashes with none
    std::map<int, CKeyClashes::Entries> others;
};
void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.name;
}

const ClashCase kCases[] = {
    {"NoneWhenAllDiffer", {}, {}},
    // Entry 0 is keyboard 1's up, entry 1 keyboard 2's up: one physical keyboard.
    {"SameKeyOnBothKeyboards", {{1, 0x41}}, {{0, Bits({1})}, {1, Bits({0})}}},
    {"SameKeyOnTwoActionsOfOneKeyboard", {{6, 0x41}}, {{0, Bits({6})}, {6, Bits({0})}}},
    {"ThreeEntriesEachNameTheOtherTwo",
     {{5, 0x41}, {15, 0x41}},
     {{0, Bits({5, 15})}, {5, Bits({0, 15})}, {15, Bits({0, 5})}}},
    {"TwoSeparatePairs",
     {{2, 0x20}, {9, 0x20}, {3, 0x0D}, {4, 0x0D}},
     {{2, Bits({9})}, {9, Bits({2})}, {3, Bits({4})}, {4, Bits({3})}}},
    // Only the low byte names a key: 321 is A as the window shows it.
    {"OnlyTheLowByteCounts", {{7, 0x141}}, {{0, Bits({7})}, {7, Bits({0})}}},
    // A generic code is down whenever its left or right key is.
    {"GenericShiftWithLeftShift", {{0, 0x10}, {1, 0xA0}}, {{0, Bits({1})}, {1, Bits({0})}}},
    {"GenericCtrlWithRightCtrl", {{0, 0xA3}, {8, 0x11}}, {{0, Bits({8})}, {8, Bits({0})}}},
    {"GenericAltWithBothSides",
     {{0, 0xA4}, {1, 0x12}, {2, 0xA5}},
     {{0, Bits({1})}, {1, Bits({0, 2})}, {2, Bits({1})}}},
    {"LeftAndRightShiftAreTwoKeys", {{0, 0xA0}, {1, 0xA1}}, {}},
    {"ShiftAndCtrlAreTwoKeys", {{0, 0x10}, {1, 0xA2}}, {}},
    // Code 0 is no key: rows without one do not clash with each other.
    {"NoKeyClashesWithNothing", {{0, 0}, {1, 0}, {2, 0x100}}, {}},
};

class KeyClashesTable : public ::testing::TestWithParam<ClashCase> {};

TEST_P(KeyClashesTable, MarksEveryEntryOfASharedKeyWithTheOthers) {
    const ClashCase& c = GetParam();
    Keys keys;
    DistinctKeys(keys);
    for (const auto& [entry, code] : c.changed)
        keys[entry] = code;
    const CKeyClashes clashes(keys);
    for (int e = 0; e < CKeyClashes::kEntryCount; ++e) {
        const auto found = c.others.find(e);
        const CKeyClashes::Entries expected = found == c.others.end() ? 0 : found->second;
        EXPECT_EQ(clashes.OthersOf(e), expected) << "entry " << e;
        EXPECT_EQ(clashes.Clashes(e), expected != 0) << "entry " << e;
    }
    EXPECT_EQ(clashes.Any(), !c.others.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyClashesTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyClashes, OneKeyOnEveryEntryMarksEachWithAllFifteenOthers) {
    Keys keys;
    for (auto& key : keys)
        key = 0x6C;
    const CKeyClashes clashes(keys);
    for (int e = 0; e < CKeyClashes::kEntryCount; ++e)
        EXPECT_EQ(clashes.OthersOf(e), static_cast<CKeyClashes::Entries>(0xFFFFu & ~(1u << e)))
            << "entry " << e;
}

// Players learn to ignore a mark that the defaults already show.
TEST(KeyClashes, TheDefaultKeysHaveNone) {
    CConfigData record;
    record.SetDefaultKeys();
    const CKeyClashes clashes(record.KeyAssign);
    EXPECT_FALSE(clashes.Any());
    for (int e = 0; e < CKeyClashes::kEntryCount; ++e)
        EXPECT_EQ(clashes.OthersOf(e), 0) << "entry " << e;
}

} // namespace
