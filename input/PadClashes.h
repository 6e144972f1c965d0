#pragma once
// Which game buttons of one pad share a pad button. One pad button on two game buttons
// makes one press do both, which a player usually finds out only in a match, so the pad
// window marks both; it never refuses the choice, since some players want exactly that.
// Clashes are counted per pad: the same button number on two pads is two buttons.
// Portable, so that every rule can be tried without a window.

#include <string>

class CPadClashes {
  public:
    static constexpr int kGameButtonCount = 4; // A, B, C, D
    static constexpr int kPadCount = 6;
    static constexpr int kPadButtonCount = 12;

    // The four buttons of one pad, A to D, each 0 to 11; any other value chooses no button
    // (its list shows nothing) and so shares none.
    explicit CPadClashes(const int (&buttons)[kGameButtonCount]);
    // Pad `pad` (0 to 5) of a block in PadButtonAssign's layout (game button x 6 + pad).
    template <class Value> static CPadClashes OfPad(const Value* block, int pad) {
        int buttons[kGameButtonCount];
        for (int b = 0; b < kGameButtonCount; ++b)
            buttons[b] = static_cast<int>(block[b * kPadCount + pad]);
        return CPadClashes(buttons);
    }

    // The other game buttons set to the same pad button as `gameButton` (0 to 3): bit b
    // for game button b.
    unsigned Others(int gameButton) const { return m_others[gameButton]; }
    bool Any() const;

    // The game buttons of `mask` by their letters, "B" or "B,C,D"; empty for none.
    static std::string Letters(unsigned mask);

  private:
    unsigned m_others[kGameButtonCount] = {};
};
