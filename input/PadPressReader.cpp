/*
 * Turns successive pad readings into at most one action per reading. With the pad list focused, a
 * new press on any pad shows that pad. With a button list focused, a new press on the shown pad
 * chooses that button and moves the focus to the next list. Each Read stores what is held, so
 * NewPress sees only buttons that went down since the previous reading; Forget clears this, so the
 * next reading only records.
 */
#include "input/PadPressReader.h"

namespace {
// With kButtonCount 12 this is 0xFFF, so buttons 13 to 32 never count as presses.
constexpr std::uint32_t kListedButtons = (1u << CPadPressReader::kButtonCount) - 1;

// The button lists in focus order; the last keeps the focus.
constexpr CPadPressReader::List kButtonLists[] = {
    CPadPressReader::List::A, CPadPressReader::List::B, CPadPressReader::List::C,
    CPadPressReader::List::D};
constexpr int kButtonListCount = sizeof kButtonLists / sizeof kButtonLists[0];

int ButtonListIndex(CPadPressReader::List list) {
    for (int i = 0; i < kButtonListCount; ++i) {
        if (kButtonLists[i] == list)
            return i;
    }
    return -1;
}
} // namespace

int CPadPressReader::NewPress(int pad, const PadReading& now) const {
    if (!now.present || !m_known[pad])
        return -1;
    // With held 0b0001 and now 0b0101, pressed is 0b0100: button 3 (bit 2) is new, while button 1
    // is still held.
    const std::uint32_t pressed = now.buttons & ~m_held[pad] & kListedButtons;
    for (int button = 0; button < kButtonCount; ++button) {
        if (pressed & (1u << button))
            return button;
    }
    return -1;
}

CPadPressReader::Action CPadPressReader::Read(List focus, int shownPad, const Readings& pads) {
    Action action;
    const int gameButton = ButtonListIndex(focus);
    // Stops at the first pad that produced an action, so the lowest-numbered pad wins when several
    // are pressed in one reading.
    for (int pad = 0; pad < kPadCount && action.kind == Action::Kind::None; ++pad) {
        const int button = NewPress(pad, pads[pad]);
        if (button < 0)
            continue;
        if (focus == List::Pad) {
            action.kind = Action::Kind::ShowPad;
            action.pad = pad;
        } else if (gameButton >= 0 && pad == shownPad) {
            action.kind = Action::Kind::ChooseButton;
            action.gameButton = gameButton;
            action.padButton = button;
            action.nextFocus =
                kButtonLists[gameButton + 1 < kButtonListCount ? gameButton + 1 : gameButton];
        }
    }
    // A pad that has just come counts presses from its second reading on.
    for (int pad = 0; pad < kPadCount; ++pad) {
        m_known[pad] = pads[pad].present;
        m_held[pad] = pads[pad].present ? pads[pad].buttons : 0;
    }
    return action;
}

void CPadPressReader::Forget() {
    for (int pad = 0; pad < kPadCount; ++pad) {
        m_known[pad] = false;
        m_held[pad] = 0;
    }
}
