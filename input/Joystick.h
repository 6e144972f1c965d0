#pragma once
// CJoystick: the system's game controllers through winmm's joyGetPosEx, with winmm loaded
// the first time a pad is read (CLateFunction): only the pad window reads pads, and a
// start without it is spared winmm and what it brings along.

#include <windows.h>

#include <mmsystem.h>

class CJoystick {
  public:
    // joyGetPosEx of joystick `id`; JOYERR_NOCANDO when winmm cannot be had.
    static MMRESULT GetPosEx(UINT id, JOYINFOEX& info);
};
