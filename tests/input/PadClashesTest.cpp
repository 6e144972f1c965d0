// Which game buttons of one pad share a pad button, and how the marks name them.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "config/ConfigData.h"
#include "input/PadClashes.h"

namespace {

struct ClashCase {
    const char* name;
    int buttons[4];                    // A to D
    std::array<std::string, 4> others; // what each list's mark names, "" for none
};

void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.name;
}

const ClashCase kClashCases[] = {
    {"AllDifferent", {0, 1, 2, 3}, {"", "", "", ""}},
    {"AAndB", {4, 4, 2, 3}, {"B", "A", "", ""}},
    {"AAndD", {7, 1, 2, 7}, {"D", "", "", "A"}},
    {"TwoPairs", {0, 5, 0, 5}, {"C", "D", "A", "B"}},
    {"ThreeOfFour", {9, 9, 2, 9}, {"B,D", "A,D", "", "A,B"}},
    {"AllFour", {11, 11, 11, 11}, {"B,C,D", "A,C,D", "A,B,D", "A,B,C"}},
    // A value no list offers shows nothing, so it shares no button, even with its equal.
    {"OutsideTheListsNoClash", {12, 12, -1, -1}, {"", "", "", ""}},
    {"OutsideBesideAClash", {12, 3, 3, -1}, {"", "C", "B", ""}},
    {"Button12AndButton1", {11, 0, 11, 0}, {"C", "D", "A", "B"}},
};

class PadClashesTest : public ::testing::TestWithParam<ClashCase> {};

TEST_P(PadClashesTest, EachListNamesTheOthersWithItsButton) {
    const ClashCase& c = GetParam();
    const CPadClashes clashes(c.buttons);
    std::array<std::string, 4> named;
    bool any = false;
    for (int b = 0; b < 4; ++b) {
        named[b] = CPadClashes::Letters(clashes.Others(b));
        any = any || !named[b].empty();
    }
    EXPECT_EQ(named, c.others);
    EXPECT_EQ(clashes.Any(), any);
}

INSTANTIATE_TEST_SUITE_P(Pads, PadClashesTest, ::testing::ValuesIn(kClashCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Per pad: button 6 on pad 4's A and on pad 5's B is no clash; button 3 on pad 2's B and C
// is one.
TEST(PadClashesOfPadTest, CountsWithinOnePadOnly) {
    std::int32_t block[CConfigData::kPadEntryCount];
    for (int e = 0; e < CConfigData::kPadEntryCount; ++e)
        block[e] = e / 6;
    block[0 * 6 + 0] = 2; // pad 1 A: button 3, as pad 1 C
    block[1 * 6 + 1] = 2; // pad 2 B: button 3, as pad 2 C
    block[1 * 6 + 2] = 0; // pad 3 B: button 1, as pad 3 A
    block[0 * 6 + 3] = 5; // pad 4 A: button 6 ...
    block[1 * 6 + 4] = 5; // ... and pad 5 B
    EXPECT_EQ(CPadClashes::Letters(CPadClashes::OfPad(block, 0).Others(0)), "C");
    EXPECT_EQ(CPadClashes::Letters(CPadClashes::OfPad(block, 1).Others(2)), "B");
    EXPECT_EQ(CPadClashes::Letters(CPadClashes::OfPad(block, 2).Others(1)), "A");
    for (int pad = 3; pad < CPadClashes::kPadCount; ++pad)
        EXPECT_FALSE(CPadClashes::OfPad(block, pad).Any()) << "pad " << pad + 1;
}

// A mark that the defaults already show would teach players to ignore the marks.
TEST(PadClashesOfPadTest, TheDefaultsHaveNoClashOnAnyPad) {
    CConfigData record;
    record.SetDefaultPads();
    for (int pad = 0; pad < CPadClashes::kPadCount; ++pad)
        EXPECT_FALSE(CPadClashes::OfPad(record.PadButtonAssign, pad).Any()) << "pad " << pad + 1;
}

TEST(PadClashesLettersTest, NamesInGameButtonOrder) {
    EXPECT_EQ(CPadClashes::Letters(0), "");
    EXPECT_EQ(CPadClashes::Letters(0b0001), "A");
    EXPECT_EQ(CPadClashes::Letters(0b1010), "B,D");
    EXPECT_EQ(CPadClashes::Letters(0b1111), "A,B,C,D");
}

} // namespace
