#include "input/PadLiveCheck.h"

namespace {
constexpr int kPadCount = CPadPressReader::kPadCount;
constexpr int kReadButtons = 32;

// `button` may be -1: a pad shown with no new press of buttons 1 to 12 chose none.
bool IsDown(const CPadPressReader::PadReading& pad, int button) {
    return pad.present && button >= 0 && button < kReadButtons &&
           (pad.buttons & (1u << button)) != 0;
}

bool IsButtonList(CPadPressReader::List list) {
    return list != CPadPressReader::List::None && list != CPadPressReader::List::Pad;
}

// The lowest of buttons 1 to 12 that went down on `pad` since `held`.
int LowestNewListed(const CPadPressReader::PadReading& pad, std::uint32_t held) {
    const std::uint32_t pressed = pad.buttons & ~held;
    for (int b = 0; b < CPadPressReader::kButtonCount; ++b) {
        if (pressed & (1u << b))
            return b;
    }
    return -1;
}
} // namespace

CPadLiveCheck::Result CPadLiveCheck::Read(const CPadPressReader::Readings& pads, int shownPad,
                                          const int (&shown)[kGameButtonCount],
                                          CPadPressReader::List focus,
                                          const CPadPressReader::Action& action) {
    using Kind = CPadPressReader::Action::Kind;
    const bool shownValid = shownPad >= 0 && shownPad < kPadCount;
    // The press the reader acted on: a pad shown by it, or a button chosen on the shown pad.
    if (action.kind == Kind::ChooseButton && shownValid) {
        m_chosenPad = shownPad;
        m_chosenButton = action.padButton;
    } else if (action.kind == Kind::ShowPad && action.pad >= 0 && action.pad < kPadCount &&
               m_known[action.pad]) {
        m_chosenPad = action.pad;
        m_chosenButton = LowestNewListed(pads[action.pad], m_held[action.pad]);
    }
    const bool choseNow = action.kind != Kind::None;
    if (choseNow)
        m_chosenFocus = focus;
    // Showing the pad that is shown already changes nothing: that press is answered like
    // any other, named when it lights no list.
    const bool changedSomething =
        choseNow && !(action.kind == Kind::ShowPad && action.pad == shownPad);

    auto lights = [&](int pad, int button) {
        if (pad != shownPad)
            return false;
        for (int value : shown) {
            if (value == button)
                return button < CPadPressReader::kButtonCount;
        }
        return false;
    };

    for (int pad = 0; pad < kPadCount; ++pad) {
        if (!pads[pad].present || !m_known[pad])
            continue;
        const std::uint32_t pressed = pads[pad].buttons & ~m_held[pad];
        for (int button = 0; button < kReadButtons; ++button) {
            if ((pressed & (1u << button)) == 0)
                continue;
            if ((changedSomething && Chose(pad, button)) || lights(pad, button))
                m_lastUnmapped = Note{};
            else
                m_lastUnmapped = Note{Note::Kind::Unmapped, pad, button};
        }
    }
    if (m_chosenPad >= 0 &&
        (!IsDown(pads[m_chosenPad], m_chosenButton) || focus != m_chosenFocus)) {
        m_chosenPad = -1;
        m_chosenButton = -1;
    }

    Result result;
    if (shownValid) {
        for (int b = 0; b < kGameButtonCount; ++b) {
            if (shown[b] >= 0 && shown[b] < CPadPressReader::kButtonCount &&
                IsDown(pads[shownPad], shown[b]))
                result.lit |= 1u << b;
        }
    }
    result.note = m_lastUnmapped;
    // A list waits for a press: the pad list on any pad, a button list on the shown one.
    // What is down now and did not just choose went down before and counts once let go.
    const bool anyPad = focus == CPadPressReader::List::Pad;
    if (anyPad || (IsButtonList(focus) && shownValid)) {
        bool found = false;
        for (int pad = 0; pad < kPadCount && !found; ++pad) {
            if (!anyPad && pad != shownPad)
                continue;
            for (int button = 0; button < CPadPressReader::kButtonCount && !found; ++button) {
                if (IsDown(pads[pad], button) && !Chose(pad, button)) {
                    result.note = Note{Note::Kind::Held, pad, button};
                    found = true;
                }
            }
        }
    }

    for (int pad = 0; pad < kPadCount; ++pad) {
        m_known[pad] = pads[pad].present;
        m_held[pad] = pads[pad].present ? pads[pad].buttons : 0;
    }
    return result;
}

void CPadLiveCheck::Forget() {
    for (int pad = 0; pad < kPadCount; ++pad) {
        m_known[pad] = false;
        m_held[pad] = 0;
    }
    m_lastUnmapped = Note{};
    m_chosenPad = -1;
    m_chosenButton = -1;
    m_chosenFocus = CPadPressReader::List::None;
}
