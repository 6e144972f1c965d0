#pragma once
// The cycle every live check of the input windows runs: readings about 30 times a second
// while its window is the foreground window, none otherwise. Only WM_ACTIVATE starts and
// stops the timer, so a moment in which another window is in front cannot end the check;
// the readings in such a moment are told that the window is not in front, and what is
// held when it is again was held before.
//
// The window forwards WM_ACTIVATE and WM_TIMER; the timer calls back:
//   starts(): reading begins (again): what is held now was held before.
//   read(inFront): one reading; inFront false when the window is not the foreground
//     window, or the reading stops: put out every light.

#include <windows.h>

#include <functional>

class CLiveCheckTimer {
  public:
    CLiveCheckTimer(std::function<void()> starts, std::function<void(bool inFront)> read);

    // In OnInitDialog: a window of an earlier DoModal took its timer along.
    void Attach(HWND window);
    // After the dialog's own WM_ACTIVATE handling, which gives the focus back.
    void OnActivate(WPARAM wParam);
    // True when the timer was this one's.
    bool OnTimer(WPARAM timerId);
    // The window closes.
    void Stop();
    // The one rule for "the player's keys and pads are for this window".
    bool InFront() const;

  private:
    static constexpr UINT_PTR kTimerId = 0x51C;
    // About 30 readings a second: a quick tap is down for several, and a held key or
    // button lights its row without a visible delay.
    static constexpr UINT kIntervalMs = 30;

    std::function<void()> m_starts;
    std::function<void(bool)> m_read;
    HWND m_window = nullptr;
    bool m_running = false;
};
