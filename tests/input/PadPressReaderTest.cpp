// What pad presses mean to the pad window, reading after reading, without a pad: each case
// is a run of readings with the focus and shown pad of each, and what the last one means.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "input/PadPressReader.h"

namespace {

using List = CPadPressReader::List;
using Kind = CPadPressReader::Action::Kind;

// Buttons down, by their numbers 1 to 32.
std::uint32_t Down(std::initializer_list<int> buttons) {
    // Each button number b sets bit b-1, so Down({8, 3}) is 0x84 and button 32 takes bit 31; the
    // shift is on 1u so that top bit stays within unsigned range.
    std::uint32_t bits = 0;
    for (int b : buttons)
        bits |= 1u << (b - 1);
    return bits;
}

// One reading: six pads present with nothing down, but for what a case sets.
struct Reading {
    // A reading built without At waits in list A with pad 0 shown; pad indices throughout this
    // file count from 0.
    List focus = List::A;
    int shownPad = 0;
    // pad -> buttons down
    std::vector<std::pair<int, std::uint32_t>> buttons;
    // Fill applies absentPads after the buttons, so an absent pad loses any buttons a case also
    // set on it.
    std::vector<int> absentPads;
    // The default -1 leaves every axis and hat at rest; a pad index makes Fill change that pad's
    // axis 0 or hat, to show that input other than buttons chooses nothing.
    int movedAxisOfPad = -1;
    int turnedHatOfPad = -1;
};

// Holds the five Action fields that LastReadingMeans compares; -1 and List::None fill the fields
// that a given kind does not use.
struct Expected {
    Kind kind;
    int pad;
    int gameButton;
    int padButton;
    List nextFocus;
};

struct PressCase {
    const char* name;
    std::vector<Reading> readings;
    Expected last;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

// Expected for a last reading that means nothing: every field of a None action is checked, so Read
// must leave them at -1 and None.
constexpr Expected kNothing = {Kind::None, -1, -1, -1, List::None};
// A chosen button has no pad (-1); gameButton 0 to 3 stands for lists A to D and padButton counts
// from 0, so pressing button 12 in list B gives Button(1, 11, List::C).
Expected Button(int gameButton, int padButton, List next) {
    return {Kind::ChooseButton, -1, gameButton, padButton, next};
}
// Showing a pad fills only the pad index; the button fields stay -1 and the focus stays None.
Expected Pad(int pad) {
    return {Kind::ShowPad, pad, -1, -1, List::None};
}

Reading At(List focus, int shownPad, std::vector<std::pair<int, std::uint32_t>> buttons = {}) {
    Reading r;
    r.focus = focus;
    r.shownPad = shownPad;
    r.buttons = std::move(buttons);
    return r;
}

// Most cases open with an idle reading, so the press in the last reading is new; cases that open
// with a button already down show that such a button counts as held and waits.
std::vector<PressCase> Cases() {
    const Reading idleA = At(List::A, 0);
    std::vector<PressCase> cases = {
        {"Button1InListA", {idleA, At(List::A, 0, {{0, Down({1})}})}, Button(0, 0, List::B)},
        {"Button12InListB",
         {At(List::B, 0), At(List::B, 0, {{0, Down({12})}})},
         Button(1, 11, List::C)},
        {"Button7InListC",
         {At(List::C, 0), At(List::C, 0, {{0, Down({7})}})},
         Button(2, 6, List::D)},
        {"ListDKeepsTheFocus",
         {At(List::D, 0), At(List::D, 0, {{0, Down({4})}})},
         Button(3, 3, List::D)},
        {"OnTheShownPad4",
         {At(List::A, 3), At(List::A, 3, {{3, Down({9})}})},
         Button(0, 8, List::B)},
        {"TwoAtOnceTheLowerCounts",
         {idleA, At(List::A, 0, {{0, Down({8, 3})}})},
         Button(0, 2, List::B)},
        {"HeldWhileTheFocusMovesOn",
         {idleA, At(List::A, 0, {{0, Down({5})}}), At(List::B, 0, {{0, Down({5})}})},
         kNothing},
        {"HeldThenReleasedThenPressed",
         {idleA, At(List::A, 0, {{0, Down({5})}}), At(List::B, 0),
          At(List::B, 0, {{0, Down({5})}})},
         Button(1, 4, List::C)},
        {"HeldAtTheFirstReading",
         {At(List::A, 0, {{0, Down({2})}}), At(List::A, 0, {{0, Down({2})}})},
         kNothing},
        {"AnotherPressBesideAHeldOne",
         {At(List::A, 0, {{0, Down({2})}}), At(List::A, 0, {{0, Down({2, 6})}})},
         Button(0, 5, List::B)},
        {"AnotherPad", {idleA, At(List::A, 0, {{1, Down({1})}})}, kNothing},
        {"Button13", {idleA, At(List::A, 0, {{0, Down({13})}})}, kNothing},
        {"Button32", {idleA, At(List::A, 0, {{0, Down({32})}})}, kNothing},
        {"NoListFocused", {At(List::None, 0), At(List::None, 0, {{0, Down({1})}})}, kNothing},
        {"PadListAnotherPad", {At(List::Pad, 0), At(List::Pad, 0, {{4, Down({10})}})}, Pad(4)},
        {"PadListTheShownPad", {At(List::Pad, 2), At(List::Pad, 2, {{2, Down({1})}})}, Pad(2)},
        {"PadListButton13", {At(List::Pad, 0), At(List::Pad, 0, {{3, Down({13})}})}, kNothing},
        {"PadListTwoPadsTheLowerCounts",
         {At(List::Pad, 0), At(List::Pad, 0, {{5, Down({1})}, {2, Down({1})}})},
         Pad(2)},
        {"PadListHeldWhenTheFocusCame",
         {At(List::A, 0, {{1, Down({3})}}), At(List::Pad, 0, {{1, Down({3})}})},
         kNothing},
    };
    // Adds one case per pad, each pressing button 1 with pad 0 shown. The names array has six
    // entries, so this relies on kPadCount being at most 6.
    for (int pad = 0; pad < CPadPressReader::kPadCount; ++pad) {
        static const char* const names[] = {"PadListPad1", "PadListPad2", "PadListPad3",
                                            "PadListPad4", "PadListPad5", "PadListPad6"};
        cases.push_back(
            {names[pad], {At(List::Pad, 0), At(List::Pad, 0, {{pad, Down({1})}})}, Pad(pad)});
    }
    // Both readings copy the idle list-A reading and change only one axis or the hat of pad 0, so
    // any action they produced could only come from that input.
    Reading axis = idleA;
    axis.movedAxisOfPad = 0;
    Reading hat = idleA;
    hat.turnedHatOfPad = 0;
    cases.push_back({"AnAxisMoves", {idleA, axis}, kNothing});
    cases.push_back({"TheHatTurns", {idleA, hat}, kNothing});
    // A pad that comes while a button is down on it: the button was held when it came.
    Reading padGone = idleA;
    padGone.absentPads = {0};
    cases.push_back(
        {"PadComesWithAButtonDown", {padGone, At(List::A, 0, {{0, Down({1})}})}, kNothing});
    cases.push_back({"PadComesThenAPress",
                     {padGone, idleA, At(List::A, 0, {{0, Down({1})}})},
                     Button(0, 0, List::B)});
    return cases;
}

// Every pad is reset on every call, so from one reading to the next only the reader's own memory
// carries over.
void Fill(const Reading& r, CPadPressReader::Readings& pads) {
    for (int pad = 0; pad < CPadPressReader::kPadCount; ++pad)
        pads[pad] = CPadPressReader::PadReading{true, 0, {}, 0xFFFF};
    for (const auto& [pad, bits] : r.buttons)
        pads[pad].buttons = bits;
    for (int pad : r.absentPads)
        pads[pad] = CPadPressReader::PadReading{};
    if (r.movedAxisOfPad >= 0)
        pads[r.movedAxisOfPad].axes[0] = 65535;
    if (r.turnedHatOfPad >= 0)
        pads[r.turnedHatOfPad].hat = 9000;
}

class PadPressReaderTest : public ::testing::TestWithParam<PressCase> {};

// Only the action of the last reading is checked; the earlier readings just build the reader's
// memory of what was down.
TEST_P(PadPressReaderTest, LastReadingMeans) {
    const PressCase& c = GetParam();
    CPadPressReader reader;
    CPadPressReader::Action action;
    for (const Reading& reading : c.readings) {
        CPadPressReader::Readings pads;
        Fill(reading, pads);
        action = reader.Read(reading.focus, reading.shownPad, pads);
    }
    EXPECT_EQ(action.kind, c.last.kind);
    EXPECT_EQ(action.pad, c.last.pad);
    EXPECT_EQ(action.gameButton, c.last.gameButton);
    EXPECT_EQ(action.padButton, c.last.padButton);
    EXPECT_EQ(action.nextFocus, c.last.nextFocus);
}

INSTANTIATE_TEST_SUITE_P(Readings, PadPressReaderTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading stops while a button is held down, and starts again: the button is held at the
// start, so it counts only after a release; a button pressed afresh counts at once.
TEST(PadPressReaderForgetTest, WhatIsHeldWhenReadingStartsAgainWaitsForARelease) {
    // The idle first reading is read before Forget, so afterwards button 3 looks as if it were
    // held at a new start and gives None. Then button 4 joins while 3 stays down: 3 is still
    // waiting, so 4 chooses, with padButton 3 (counted from 0).
    CPadPressReader reader;
    CPadPressReader::Readings pads;
    Reading idle = At(List::A, 0);
    Fill(idle, pads);
    reader.Read(List::A, 0, pads);
    reader.Forget();
    Fill(At(List::A, 0, {{0, Down({3})}}), pads);
    EXPECT_EQ(reader.Read(List::A, 0, pads).kind, Kind::None);
    Fill(At(List::A, 0, {{0, Down({3, 4})}}), pads);
    const CPadPressReader::Action action = reader.Read(List::A, 0, pads);
    EXPECT_EQ(action.kind, Kind::ChooseButton);
    EXPECT_EQ(action.padButton, 3);
}

} // namespace
