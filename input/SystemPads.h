#pragma once
// CSystemPads: the six pads as the system reports them, for the live checks: pad k is
// joystick JOYSTICKID1 + k - 1 of winmm, the numbering the game uses too.
//
// Asking for an id with no pad behind it is the slow call on Windows, and the windows ask
// about 30 times a second: an id that failed is skipped until LookAgain, which a window
// calls when it is activated (a pad plugged in meanwhile shows then).

#include "input/PadPressReader.h"

class CSystemPads {
  public:
    void Read(CPadPressReader::Readings& pads);
    void LookAgain();
    // Whether pad (0 to 5) is skipped until LookAgain.
    bool Skips(int pad) const { return m_absent[pad]; }

  private:
    bool m_absent[CPadPressReader::kPadCount] = {};
};
