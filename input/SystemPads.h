#pragma once
// The six pads as the system reports them now: pad k is joystick JOYSTICKID1 + k - 1 of
// winmm, the numbering the game uses too.

#include "input/PadPressReader.h"

void ReadPads(CPadPressReader::Readings& pads);
