/*
 * Fills the six pad readings from winmm's joystick positions. It remembers each id whose query
 * failed and skips it, leaving it not present, until LookAgain clears every such mark.
 */
#include "input/SystemPads.h"

#include <windows.h>

#include "input/Joystick.h"

void CSystemPads::Read(CPadPressReader::Readings& pads) {
    for (int pad = 0; pad < CPadPressReader::kPadCount; ++pad) {
        CPadPressReader::PadReading& reading = pads[pad];
        // Reset first, so a skipped or failed pad reads as absent with no buttons rather than
        // keeping its previous values.
        reading = CPadPressReader::PadReading{};
        if (m_absent[pad])
            continue;
        JOYINFOEX info = {};
        info.dwSize = sizeof info;
        info.dwFlags = JOY_RETURNALL;
        if (CJoystick::GetPosEx(JOYSTICKID1 + static_cast<UINT>(pad), info) != JOYERR_NOERROR) {
            m_absent[pad] = true;
            continue;
        }
        reading.present = true;
        reading.buttons = info.dwButtons;
        const DWORD axes[] = {info.dwXpos, info.dwYpos, info.dwZpos,
                              info.dwRpos, info.dwUpos, info.dwVpos};
        for (int a = 0; a < 6; ++a)
            reading.axes[a] = static_cast<std::int32_t>(axes[a]);
        reading.hat = info.dwPOV;
    }
}

void CSystemPads::LookAgain() {
    for (bool& absent : m_absent)
        absent = false;
}
