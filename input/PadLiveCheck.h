#pragma once
// The pad window's live check: while the window is active, the lists whose pad button is
// held on the shown pad light up, so a player can try every button before the game. A
// press that lights nothing is named with its pad ("button 9 on pad 2"), so a player
// learns the numbers of a new pad; and a held button that a list cannot take until it is
// let go is named too, so the player knows why nothing happens.
//
// Fed the same readings as CPadPressReader, after it, with what it made of them: the press
// that chose a button (or a pad) lights its list like any other and is never named.
// Portable, like the reader.

#include <cstdint>

#include "input/PadPressReader.h"

class CPadLiveCheck {
  public:
    static constexpr int kGameButtonCount = 4;

    struct Note {
        enum class Kind {
            None,
            // The last press that lit no list: a button of another pad than the shown
            // one, or one of the shown pad that none of A to D is set to.
            Unmapped,
            // A button down since before a list could take it: it counts once let go.
            Held,
        };
        Kind kind = Kind::None;
        int pad = -1;    // 0 to 5
        int button = -1; // 0 for button 1, up to 31

        friend bool operator==(const Note& a, const Note& b) {
            return a.kind == b.kind && a.pad == b.pad && a.button == b.button;
        }
    };

    struct Result {
        unsigned lit = 0; // bit b: game button b's list
        Note note;
    };

    // `shown`: the four buttons of `shownPad` as the lists show them once `action` is
    // done; `focus`: the list that has the keyboard focus then (the next list after a
    // chosen button).
    Result Read(const CPadPressReader::Readings& pads, int shownPad,
                const int (&shown)[kGameButtonCount], CPadPressReader::List focus,
                const CPadPressReader::Action& action);
    // Reading stops: what is held when it starts again was held before.
    void Forget();

  private:
    bool Chose(int pad, int button) const { return pad == m_chosenPad && button == m_chosenButton; }

    bool m_known[CPadPressReader::kPadCount] = {};
    std::uint32_t m_held[CPadPressReader::kPadCount] = {};
    Note m_lastUnmapped;
    // The press that chose, while it is held and the focus stays where the choice left
    // it: once the player moves the focus on, that list waits for it like for any other.
    int m_chosenPad = -1;
    int m_chosenButton = -1;
    CPadPressReader::List m_chosenFocus = CPadPressReader::List::None;
};
