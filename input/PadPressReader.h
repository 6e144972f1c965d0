#pragma once
// What a press of a pad button means to the pad window, from readings of the six pads
// taken one after the other while one of the window's lists has the keyboard focus.
//
// A press is a button that is up in one reading and down in the next, so a button held
// down when the reading starts, or when the focus moves on, counts only once it has been
// released and pressed again. Only buttons 1 to 12 count, the ones the lists offer; axes
// and hats never do. Portable, and given the readings rather than reading the pads itself,
// so that every rule can be tried without a pad.

#include <cstdint>

class CPadPressReader {
  public:
    static constexpr int kPadCount = 6;
    static constexpr int kButtonCount = 12;

    // One pad as the system reports it; `present` false when it has no such pad.
    struct PadReading {
        bool present = false;
        std::uint32_t buttons = 0; // bit n - 1 set while button n is down
        std::int32_t axes[6] = {};
        std::uint32_t hat = 0;
    };
    using Readings = PadReading[kPadCount];

    // The list with the keyboard focus: the pad list or the list of game button A to D.
    enum class List { None, Pad, A, B, C, D };

    struct Action {
        enum class Kind { None, ShowPad, ChooseButton };
        Kind kind = Kind::None;
        int pad = -1;                // ShowPad: the pad (0 to 5) to show
        int gameButton = -1;         // ChooseButton: whose list (0 to 3 for A to D) ...
        int padButton = -1;          // ... gets which button (0 to 11 for button 1 to 12)
        List nextFocus = List::None; // ChooseButton: the list that takes the focus on
    };

    // The next reading, with the list that has the focus and the pad the button lists show.
    // The first reading after construction or Forget() only says which buttons are held.
    Action Read(List focus, int shownPad, const Readings& pads);
    // Reading stops (the window is no longer active, or no list has the focus): what is
    // held when it starts again must be released first.
    void Forget();

  private:
    // The lowest button of 1 to 12 that went down on `pad` since the last reading, or -1.
    int NewPress(int pad, const PadReading& now) const;

    bool m_known[kPadCount] = {};
    std::uint32_t m_held[kPadCount] = {};
};
