#include "tests/pads/VirtualPads.h"

#include <mmsystem.h>

#include <memory>

#include "tests/support/WinePath.h"

namespace {
// Several of the pad window's readings, 30 ms apart.
constexpr ULONGLONG kHoldMs = 150;
} // namespace

// If the open fails, m_fifo holds INVALID_HANDLE_VALUE, so IsOpen reports false and every later
// Send returns false without writing.
VirtualPads::VirtualPads(const std::string& fifo) {
    // Opened for reading too, so that the open never waits for a reader (Wine opens the
    // FIFO read-write then); the stand-in always has it open, and a line is far shorter
    // than the FIFO's buffer, so no write waits either.
    m_fifo = ::CreateFileW(WineVisiblePath(fifo).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

VirtualPads::~VirtualPads() {
    if (IsOpen())
        ::CloseHandle(m_fifo);
}

bool VirtualPads::Send(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    // Success needs an open handle and the whole line written by one WriteFile, so a short write
    // counts as a failure.
    return IsOpen() &&
           ::WriteFile(m_fifo, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

bool VirtualPads::SetButton(int pad, int button, bool down) {
    return Send("b " + std::to_string(pad) + " " + std::to_string(button) + (down ? " 1" : " 0"));
}

bool VirtualPads::MoveAxis(int pad, int axis, int value) {
    return Send("a " + std::to_string(pad) + " " + std::to_string(axis) + " " +
                std::to_string(value));
}

bool VirtualPads::TurnHat(int pad, int value) {
    return Send("h " + std::to_string(pad) + " " + std::to_string(value));
}

// JOY_RETURNALL asks for every field; x and hat are filled only when asked for. When joyGetPosEx
// fails, for example for a pad number past the attached ones, false is returned and no output is
// written.
bool VirtualPads::Read(int pad, DWORD* buttons, DWORD* x, DWORD* hat) {
    JOYINFOEX info = {};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    // Pad n maps to joystick id JOYSTICKID1 + n - 1, so pad 1 is JOYSTICKID1.
    if (::joyGetPosEx(JOYSTICKID1 + static_cast<UINT>(pad - 1), &info) != JOYERR_NOERROR)
        return false;
    *buttons = info.dwButtons;
    if (x != nullptr)
        *x = info.dwXpos;
    if (hat != nullptr)
        *hat = info.dwPOV;
    return true;
}

namespace {
bool ShowsButton(int pad, int button, bool down) {
    DWORD buttons = 0;
    // Button n is bit n - 1, so button 3 is tested as (buttons >> 2) & 1. A failed Read counts as
    // not showing.
    return VirtualPads::Read(pad, &buttons) && ((buttons >> (button - 1)) & 1) == (down ? 1u : 0u);
}

// Polls every 10 ms for up to 5 s. Once the state shows, it sleeps kHoldMs more so the pad window
// reads it several times before the next change.
bool WaitShows(int pad, int button, bool down) {
    const ULONGLONG end = ::GetTickCount64() + 5000;
    while (!ShowsButton(pad, button, down)) {
        if (::GetTickCount64() > end)
            return false;
        ::Sleep(10);
    }
    ::Sleep(static_cast<DWORD>(kHoldMs));
    return true;
}
} // namespace

bool VirtualPads::Press(int pad, int button) {
    // A pad sends its state only when it changes: this process reads it from before the
    // press on, so that it sees the press.
    DWORD buttons = 0;
    if (!Read(pad, &buttons))
        return false;
    // The release is sent only after the press has been seen. The && chain stops at the first
    // failure, which can leave the button held.
    return SetButton(pad, button, true) && WaitShows(pad, button, true) &&
           SetButton(pad, button, false) && WaitShows(pad, button, false);
}

void VirtualPads::AddPause(ModalDriver& driver) {
    // Shared so that the two lambdas, copied into the driver and run later, see the same timestamp
    // after AddPause has returned.
    auto since = std::make_shared<ULONGLONG>(0);
    driver.Do("note the time", [since] { *since = ::GetTickCount64(); });
    driver.WaitFor("held", [since] { return ::GetTickCount64() - *since >= kHoldMs; });
}

void VirtualPads::AddButton(ModalDriver& driver, int pad, int button, bool down) {
    const std::string what = "pad " + std::to_string(pad) + " button " + std::to_string(button) +
                             (down ? " down" : " up");
    // Captures this, so the VirtualPads object must outlive the driver's run. Send results are
    // ignored here, and the WaitFor that follows is what catches a lost command.
    driver.Do(what, [this, pad, button, down] {
        DWORD buttons = 0;
        Read(pad, &buttons); // as in Press
        SetButton(pad, button, down);
    });
    driver.WaitFor(what + " in winmm",
                   [pad, button, down] { return ShowsButton(pad, button, down); });
    AddPause(driver);
}

void VirtualPads::AddHold(ModalDriver& driver, int pad, int button) {
    AddButton(driver, pad, button, true);
}

void VirtualPads::AddRelease(ModalDriver& driver, int pad, int button) {
    AddButton(driver, pad, button, false);
}

void VirtualPads::AddPress(ModalDriver& driver, int pad, int button) {
    AddHold(driver, pad, button);
    AddRelease(driver, pad, button);
}

void VirtualPads::AddAxisAndHat(ModalDriver& driver, int pad) {
    driver.Do("axis and hat", [this, pad] {
        MoveAxis(pad, 1, 32767);
        TurnHat(pad, 2);
    });
    driver.WaitFor("axis and hat in winmm", [pad] {
        DWORD buttons = 0, x = 0, hat = 0;
        // The wait expects winmm to report the full-scale axis as x 65535 and the hat's right as
        // 9000 hundredths of a degree.
        return Read(pad, &buttons, &x, &hat) && x == 65535 && hat == 9000;
    });
    AddPause(driver);
    driver.Do("axis and hat back", [this, pad] {
        MoveAxis(pad, 1, 0);
        TurnHat(pad, 0);
    });
    driver.WaitFor("axis and hat back in winmm", [pad] {
        DWORD buttons = 0, x = 0, hat = 0;
        // Only x != 65535 is required for the centred axis, not any particular middle value; a
        // centred hat reads 0xFFFF.
        return Read(pad, &buttons, &x, &hat) && x != 65535 && hat == 0xFFFF;
    });
    AddPause(driver);
}
