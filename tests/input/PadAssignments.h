#pragma once
// Shared by the pad window's tests: PadButtonAssign as a value, a start where every pad
// differs, and the window's button lists.

#include <array>

#include "config/ConfigData.h"
#include "res/resource.h"

using Pads = std::array<int, CConfigData::kPadEntryCount>;
using Shown4 = std::array<int, 4>;

// The lists of game buttons A to D, in that order.
constexpr int kPadButtonLists[4] = {IDC_PAD_BUTTON_A, IDC_PAD_BUTTON_B, IDC_PAD_BUTTON_C,
                                    IDC_PAD_BUTTON_D};

// Entry of game button `gameButton` (0 to 3) of pad `pad` (0 to 5).
inline int Entry(int gameButton, int pad) {
    return gameButton * 6 + pad;
}

// Every pad different, so a switch shows whose values are on screen: pad p, game button
// b holds (p + 3b) mod 12.
Pads VariedPads();
// The four values of pad `pad`, A to D.
Shown4 PadValues(const Pads& pads, int pad);
void SetConfigPads(const Pads& pads);
Pads ConfigPads();
