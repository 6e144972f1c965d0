#pragma once
// A wait on the window's own thread that keeps the window alive: while the settings
// are waited for at close (another run holds the game folder, the game a file), the
// messages are pumped, so the window repaints and the system does not call it hung.
// The window takes no input meanwhile.

#include <windows.h>

#include <chrono>

class CPaintingWait {
  public:
    // Waits of `window` for at most `limit` in all.
    CPaintingWait(HWND window, std::chrono::milliseconds limit);
    // Gives the window its input back.
    ~CPaintingWait();
    CPaintingWait(const CPaintingWait&) = delete;
    CPaintingWait& operator=(const CPaintingWait&) = delete;

    // Pumps messages for a moment and says true, or says false once the time is up
    // (or the application is ending).
    bool WaitAMoment();

  private:
    HWND m_window;
    bool m_disabled = false;
    std::chrono::steady_clock::time_point m_end;
};
