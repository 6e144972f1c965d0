/*
 * Builds, for each game button, a mask of the other game buttons set to the same pad button, and
 * spells such masks as letters.
 */
#include "input/PadClashes.h"

CPadClashes::CPadClashes(const int (&buttons)[kGameButtonCount]) {
    for (int b = 0; b < kGameButtonCount; ++b) {
        // A value outside 0 to 11 gets no mask, and no valid button can equal it, so it clashes
        // with none.
        if (buttons[b] < 0 || buttons[b] >= kPadButtonCount)
            continue;
        for (int other = 0; other < kGameButtonCount; ++other) {
            if (other != b && buttons[other] == buttons[b])
                m_others[b] |= 1u << other;
        }
    }
}

bool CPadClashes::Any() const {
    for (unsigned others : m_others) {
        if (others != 0)
            return true;
    }
    return false;
}

std::string CPadClashes::Letters(unsigned mask) {
    std::string letters;
    for (int b = 0; b < kGameButtonCount; ++b) {
        if ((mask & (1u << b)) == 0)
            continue;
        if (!letters.empty())
            letters += ',';
        // Bit 1 gives 'B', and mask 0b1110 gives "B,C,D".
        letters += static_cast<char>('A' + b);
    }
    return letters;
}
