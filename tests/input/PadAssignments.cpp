/*
 * Converts between g_config's PadButtonAssign and a Pads array, builds the varied start, and picks
 * one pad's values out of the game-button-major entries.
 */
#include "tests/input/PadAssignments.h"

#include <algorithm>
#include <iterator>

Pads VariedPads() {
    Pads pads{};
    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 6; ++p)
            pads[Entry(b, p)] = (p + 3 * b) % 12;
    return pads;
}

Shown4 PadValues(const Pads& pads, int pad) {
    // Entry(b, pad) is b * 6 + pad, so pad 2 reads entries 2, 8, 14 and 20.
    return {pads[Entry(0, pad)], pads[Entry(1, pad)], pads[Entry(2, pad)], pads[Entry(3, pad)]};
}

void SetConfigPads(const Pads& pads) {
    std::copy(pads.begin(), pads.end(), g_config.PadButtonAssign);
}

Pads ConfigPads() {
    Pads pads;
    std::copy(std::begin(g_config.PadButtonAssign), std::end(g_config.PadButtonAssign),
              pads.begin());
    return pads;
}
