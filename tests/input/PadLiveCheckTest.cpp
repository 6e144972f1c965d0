// The pad window's live check, reading after reading, without a pad. Each case runs the
// press reader and the live check as the window does (a chosen button goes into its list,
// a chosen pad is shown) and says what the last reading lights and names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "input/PadLiveCheck.h"
#include "input/PadPressReader.h"

namespace {

using List = CPadPressReader::List;
using Note = CPadLiveCheck::Note;
using NoteKind = CPadLiveCheck::Note::Kind;

std::uint32_t Down(std::initializer_list<int> buttons) {
    std::uint32_t bits = 0;
    for (int b : buttons)
        bits |= 1u << (b - 1);
    return bits;
}

struct Reading {
    List focus;
    // pad (1 to 6) -> buttons down
    std::vector<std::pair<int, std::uint32_t>> buttons;
};

Reading At(List focus, std::vector<std::pair<int, std::uint32_t>> buttons = {}) {
    return {focus, std::move(buttons)};
}

constexpr unsigned kA = 1, kB = 2, kC = 4, kD = 8;
constexpr Note kNoNote = {};
// Button n (from 1) of pad p (from 1).
Note Unmapped(int pad, int button) {
    return {NoteKind::Unmapped, pad - 1, button - 1};
}
Note Held(int pad, int button) {
    return {NoteKind::Held, pad - 1, button - 1};
}

struct LiveCase {
    const char* name;
    std::vector<Reading> readings;
    unsigned lit;
    Note note;
    int shownA = 0; // pad 1's A afterwards, from 1 (the defaults: A is button 1)
};

void PrintTo(const LiveCase& c, std::ostream* os) {
    *os << c.name;
}

// Every pad starts with the defaults: A to D on buttons 1 to 4; pad 1 is shown.
const std::vector<LiveCase>& Cases() {
    const Reading none = At(List::None);
    static const std::vector<LiveCase> cases = {
        {"NothingDown", {none, none}, 0, kNoNote, 1},
        {"HeldButton2LightsB", {none, At(List::None, {{1, Down({2})}})}, kB, kNoNote, 1},
        {"TwoHeldLightBoth", {none, At(List::None, {{1, Down({1, 4})}})}, kA | kD, kNoNote, 1},
        {"ReleasedLightsNothing", {none, At(List::None, {{1, Down({3})}}), none}, 0, kNoNote, 1},
        // Held before the reading began: it still lights what it is set to.
        {"HeldAtTheFirstReadingLights", {At(List::None, {{1, Down({3})}})}, kC, kNoNote, 1},
        {"AnotherPadsButtonLightsNothingAndIsNamed",
         {none, At(List::None, {{2, Down({1})}})},
         0,
         Unmapped(2, 1),
         1},
        {"Button9OnPad2AfterItsRelease",
         {none, At(List::None, {{2, Down({9})}}), none},
         0,
         Unmapped(2, 9),
         1},
        {"UnsetButtonOfTheShownPad",
         {none, At(List::None, {{1, Down({9})}})},
         0,
         Unmapped(1, 9),
         1},
        {"Button13OfTheShownPad", {none, At(List::None, {{1, Down({13})}})}, 0, Unmapped(1, 13), 1},
        {"AMappedPressClearsTheName",
         {none, At(List::None, {{6, Down({5})}}), none, At(List::None, {{1, Down({2})}})},
         kB,
         kNoNote,
         1},
        // The press that chooses lights its list and is named nowhere, whatever the list
        // showed before; the focus has moved on to B.
        {"APressThatChoosesLightsItsList",
         {At(List::A), At(List::A, {{1, Down({9})}})},
         kA,
         kNoNote,
         9},
        {"TheChoosingButtonStillHeldInTheNextList",
         {At(List::A), At(List::A, {{1, Down({9})}}), At(List::B, {{1, Down({9})}})},
         kA,
         kNoNote,
         9},
        // Held when the focus came: the list waits for its release, and says which it is.
        {"HeldWhenTheListGotTheFocusIsNamed",
         {At(List::A, {{1, Down({7})}}), At(List::A, {{1, Down({7})}})},
         0,
         Held(1, 7),
         1},
        {"HeldAndMappedLightsAndIsNamed",
         {At(List::B, {{1, Down({3})}}), At(List::B, {{1, Down({3})}})},
         kC,
         Held(1, 3),
         1},
        {"HeldThenReleasedIsNoLongerNamed", {At(List::A, {{1, Down({7})}}), none}, 0, kNoNote, 1},
        // In a button list only the shown pad's buttons wait; another pad's is unmapped.
        {"AnotherPadHeldInAButtonListDoesNotWait",
         {At(List::A), At(List::A, {{3, Down({2})}}), At(List::A, {{3, Down({2})}})},
         0,
         Unmapped(3, 2),
         1},
        // The pad list waits on any pad.
        {"PadListHeldOnPad4IsNamed",
         {At(List::Pad, {{4, Down({5})}}), At(List::Pad, {{4, Down({5})}})},
         0,
         Held(4, 5),
         1},
        {"NoListFocusedNothingWaits", {At(List::None, {{1, Down({7})}})}, 0, kNoNote, 1},
        // The press that showed pad 1 in the pad list is still down when the player moves
        // on to A: A waits for it.
        {"PadShownByAPressThenTheFocusMovesToA",
         {At(List::Pad), At(List::Pad, {{1, Down({3})}}), At(List::A, {{1, Down({3})}})},
         kC,
         Held(1, 3),
         1},
        {"PadShownByAPressStillHeldInThePadList",
         {At(List::Pad), At(List::Pad, {{1, Down({3})}}), At(List::Pad, {{1, Down({3})}})},
         kC,
         kNoNote,
         1},
    };
    return cases;
}

class PadLiveCheckTest : public ::testing::TestWithParam<LiveCase> {};

TEST_P(PadLiveCheckTest, LastReadingLightsAndNames) {
    const LiveCase& c = GetParam();
    CPadPressReader reader;
    CPadLiveCheck live;
    int block[24];
    for (int e = 0; e < 24; ++e)
        block[e] = e / 6;
    int shownPad = 0;
    CPadLiveCheck::Result result;
    for (const Reading& reading : c.readings) {
        CPadPressReader::Readings pads;
        for (auto& pad : pads)
            pad = CPadPressReader::PadReading{true, 0, {}, 0xFFFF};
        for (const auto& [pad, bits] : reading.buttons)
            pads[pad - 1].buttons = bits;
        const CPadPressReader::Action action = reader.Read(reading.focus, shownPad, pads);
        if (action.kind == CPadPressReader::Action::Kind::ChooseButton)
            block[action.gameButton * 6 + shownPad] = action.padButton;
        if (action.kind == CPadPressReader::Action::Kind::ShowPad)
            shownPad = action.pad;
        int shown[4];
        for (int b = 0; b < 4; ++b)
            shown[b] = block[b * 6 + shownPad];
        // The focus moves on after a chosen button, before the live check reads.
        const List focus = action.kind == CPadPressReader::Action::Kind::ChooseButton
                               ? action.nextFocus
                               : reading.focus;
        result = live.Read(pads, shownPad, shown, focus, action);
    }
    EXPECT_EQ(result.lit, c.lit);
    EXPECT_EQ(result.note.kind, c.note.kind);
    EXPECT_EQ(result.note.pad, c.note.pad);
    EXPECT_EQ(result.note.button, c.note.button);
    EXPECT_EQ(block[0] + 1, c.shownA);
}

INSTANTIATE_TEST_SUITE_P(Readings, PadLiveCheckTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A press on pad 3 in the pad list shows pad 3 and lights its list at once; nothing is
// named, though pad 3 was not shown when it went down.
TEST(PadLiveCheckPadListTest, APressThatShowsAPadLightsItsListThere) {
    CPadPressReader reader;
    CPadLiveCheck live;
    CPadPressReader::Readings pads;
    for (auto& pad : pads)
        pad = CPadPressReader::PadReading{true, 0, {}, 0xFFFF};
    const int shown[4] = {0, 1, 2, 3};
    live.Read(pads, 0, shown, List::Pad, reader.Read(List::Pad, 0, pads));
    pads[2].buttons = Down({2});
    const CPadPressReader::Action action = reader.Read(List::Pad, 0, pads);
    ASSERT_EQ(action.kind, CPadPressReader::Action::Kind::ShowPad);
    const CPadLiveCheck::Result result = live.Read(pads, action.pad, shown, List::Pad, action);
    EXPECT_EQ(result.lit, kB);
    EXPECT_EQ(result.note.kind, NoteKind::None);
}

// A pad shown with no new press of buttons 1 to 12 (one held since before, or one past
// 12): no button chose, nothing stays lit for it, and the held one waits in the pad
// list as any other would.
TEST(PadLiveCheckPadListTest, APadShownWithoutANewListedPressChoosesNoButton) {
    CPadLiveCheck live;
    CPadPressReader::Readings pads;
    for (auto& pad : pads)
        pad = CPadPressReader::PadReading{true, 0, {}, 0xFFFF};
    const int shown[4] = {0, 1, 2, 3};
    pads[3].buttons = Down({2});
    live.Read(pads, 0, shown, List::Pad, CPadPressReader::Action{});
    CPadPressReader::Action show;
    show.kind = CPadPressReader::Action::Kind::ShowPad;
    show.pad = 3;
    const CPadLiveCheck::Result result = live.Read(pads, 3, shown, List::Pad, show);
    EXPECT_EQ(result.lit, kB);
    EXPECT_EQ(result.note, Held(4, 2));
    pads[3].buttons = 0;
    EXPECT_EQ(live.Read(pads, 3, shown, List::Pad, CPadPressReader::Action{}).note, kNoNote);
}

// The window loses and regains the focus with a button down: it was down before, so the
// list waits for it; a name from before is gone.
TEST(PadLiveCheckForgetTest, StartsAfreshWhenReadingStartsAgain) {
    CPadLiveCheck live;
    CPadPressReader::Readings pads;
    for (auto& pad : pads)
        pad = CPadPressReader::PadReading{true, 0, {}, 0xFFFF};
    const int shown[4] = {0, 1, 2, 3};
    const CPadPressReader::Action none;
    live.Read(pads, 0, shown, List::None, none);
    pads[1].buttons = Down({9});
    EXPECT_EQ(live.Read(pads, 0, shown, List::None, none).note.kind, NoteKind::Unmapped);
    live.Forget();
    pads[1].buttons = 0;
    pads[0].buttons = Down({6});
    const CPadLiveCheck::Result result = live.Read(pads, 0, shown, List::C, none);
    EXPECT_EQ(result.note.kind, NoteKind::Held);
    EXPECT_EQ(result.note.button, 5);
}

} // namespace
