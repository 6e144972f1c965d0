#pragma once
// The test pads of the SDL stand-in (tests/pads/SdlStandIn.c), which Wine reads as real
// ones: commands go to its FIFO, and winmm says when they have arrived.

#include <windows.h>

#include <string>

#include "tests/support/win/ModalDriver.h"

class VirtualPads {
  public:
    // The stand-in's FIFO, a Unix path.
    explicit VirtualPads(const std::string& fifo);
    ~VirtualPads();
    VirtualPads(const VirtualPads&) = delete;
    VirtualPads& operator=(const VirtualPads&) = delete;

    bool IsOpen() const { return m_fifo != INVALID_HANDLE_VALUE; }
    // Pads and buttons count from 1.
    bool SetButton(int pad, int button, bool down);
    bool MoveAxis(int pad, int axis, int value);
    bool TurnHat(int pad, int value);

    // As winmm reads pad `pad` now: its buttons (bit n - 1 for button n), x and hat; false
    // when it has no such pad.
    static bool Read(int pad, DWORD* buttons, DWORD* x = nullptr, DWORD* hat = nullptr);

    // Presses `button` of `pad` and lets it go now, waiting as the steps below do (for a
    // program in another process); false when winmm never showed it.
    bool Press(int pad, int button);

    // Steps that press `button` of `pad` and let it go, each time waiting until winmm
    // shows it and holding it long enough for several of the pad window's readings.
    void AddPress(ModalDriver& driver, int pad, int button);
    // Steps that press and hold it, or release it.
    void AddHold(ModalDriver& driver, int pad, int button);
    void AddRelease(ModalDriver& driver, int pad, int button);
    // Steps that move an axis and turn the hat of `pad` there and back.
    void AddAxisAndHat(ModalDriver& driver, int pad);
    // Steps that wait as long as a hold lasts.
    void AddPause(ModalDriver& driver);

  private:
    bool Send(const std::string& line);
    void AddButton(ModalDriver& driver, int pad, int button, bool down);

    HANDLE m_fifo = INVALID_HANDLE_VALUE;
};
