// Which inputs the input-to-player window lights: a keyboard while a key of its set is
// down, a pad while any of its buttons is.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "input/InputLiveCheck.h"

namespace {

// Keyboard 1: arrows and 1 to 4; keyboard 2: W, S, A, D and Z, X, C, V (entry action x 2
// + keyboard), as the defaults; the right Shift (0xA1) stands in for keyboard 2's D.
constexpr std::uint32_t kKeys[16] = {0x26, 0x57, 0x28, 0x53, 0x25, 0x41, 0x27, 0x44,
                                     0x31, 0x5A, 0x32, 0x58, 0x33, 0x43, 0x34, 0xA1};

struct InUseCase {
    const char* name;
    std::vector<std::uint32_t> keys;
    std::vector<std::pair<int, std::uint32_t>> pads; // pad (1 to 6) -> buttons down
    unsigned inUse; // bit 0 keyboard 1, bit 1 keyboard 2, bit 2 + k pad k + 1
    // KeyAssign entries set otherwise than kKeys: entry -> code.
    std::vector<std::pair<int, std::uint32_t>> assigned = {};
};

void PrintTo(const InUseCase& c, std::ostream* os) {
    *os << c.name;
}

const InUseCase kCases[] = {
    {"Nothing", {}, {}, 0},
    {"Keyboard1Left", {0x25}, {}, 0b1},
    {"Keyboard1Key4", {0x34}, {}, 0b1},
    {"Keyboard2W", {0x57}, {}, 0b10},
    {"Keyboard2RightShift", {0xA1}, {}, 0b10},
    // A code above 255 set for keyboard 1's left names the key by its low eight bits, as
    // the key names do: the key 0x25 lights it.
    {"LowEightBits", {0x25}, {}, 0b1, {{4, 0x125}}},
    {"BothKeyboardsHeldTogether", {0x26, 0x5A, 0x44}, {}, 0b11},
    {"AKeyOfNoSet", {0x51}, {}, 0},
    {"Pad1Button1", {}, {{1, 1u}}, 0b100},
    {"Pad3Button13", {}, {{3, 1u << 12}}, 0b10000},
    {"Pad6Button32", {}, {{6, 1u << 31}}, 0b10000000},
    {"KeysAndPadsTogether", {0x31}, {{2, 4u}, {5, 2u}}, 0b1001001},
};

class InputLiveCheckTest : public ::testing::TestWithParam<InUseCase> {};

TEST_P(InputLiveCheckTest, LightsTheInputsInUse) {
    const InUseCase& c = GetParam();
    std::uint32_t keys[CConfigData::kKeyCount];
    std::copy(std::begin(kKeys), std::end(kKeys), keys);
    for (const auto& [entry, code] : c.assigned)
        keys[entry] = code;
    const CInputLiveCheck check(keys);
    CInputLiveCheck::KeysDown down;
    for (std::uint32_t key : c.keys)
        down.set(key);
    CPadPressReader::Readings pads;
    for (auto& pad : pads)
        pad = CPadPressReader::PadReading{true, 0, {}, 0xFFFF};
    for (const auto& [pad, bits] : c.pads)
        pads[pad - 1].buttons = bits;
    EXPECT_EQ(check.InUse(down, pads), c.inUse);
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputLiveCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pad that is not there lights nothing, whatever its reading holds.
TEST(InputLiveCheckAbsentPadTest, LightsNothing) {
    const CInputLiveCheck check(kKeys);
    CPadPressReader::Readings pads;
    pads[0].buttons = 1;
    EXPECT_EQ(check.InUse({}, pads), 0u);
}

TEST(InputLiveCheckKeyboardOfTest, NamesTheSetAKeyBelongsTo) {
    const CInputLiveCheck check(kKeys);
    EXPECT_EQ(check.KeyboardOf(0x28), 0);
    EXPECT_EQ(check.KeyboardOf(0x58), 1);
    EXPECT_EQ(check.KeyboardOf(0x128), 0);
    EXPECT_EQ(check.KeyboardOf(0x0D), -1);
}

} // namespace
