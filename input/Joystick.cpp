/*
 * Calls joyGetPosEx through a function that winmm loads on the first call and keeps in a static.
 */
#include "input/Joystick.h"

#include "ui/LateFunction.h"

MMRESULT CJoystick::GetPosEx(UINT id, JOYINFOEX& info) {
    static CLateFunction<decltype(::joyGetPosEx)> joyGetPosEx(L"winmm.dll", "joyGetPosEx");
    auto* function = joyGetPosEx.Get();
    return function != nullptr ? function(id, &info) : JOYERR_NOCANDO;
}
