/*
 * Drives a periodic reading through the two callbacks the window supplies. Activation starts a
 * timer, then calls starts and one read. Each tick reads with whether the window is in front.
 * Deactivation or Stop kills the timer and reads false.
 */
#include "input/LiveCheckTimer.h"

#include <utility>

CLiveCheckTimer::CLiveCheckTimer(std::function<void()> starts, std::function<void(bool)> read)
    : m_starts(std::move(starts)), m_read(std::move(read)) {}

void CLiveCheckTimer::Attach(HWND window) {
    m_window = window;
    m_running = false;
}

void CLiveCheckTimer::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        Stop();
        return;
    }
    if (m_running || m_window == nullptr)
        return;
    // m_running follows whether SetTimer succeeded; if it failed, no ticks come and the next
    // activation tries again.
    m_running = ::SetTimer(m_window, kTimerId, kIntervalMs, nullptr) != 0;
    m_starts();
    m_read(InFront());
}

bool CLiveCheckTimer::OnTimer(WPARAM timerId) {
    if (timerId != kTimerId)
        return false;
    m_read(m_running && InFront());
    return true;
}

void CLiveCheckTimer::Stop() {
    if (m_running)
        ::KillTimer(m_window, kTimerId);
    m_running = false;
    m_read(false);
}

bool CLiveCheckTimer::InFront() const {
    return m_window != nullptr && ::GetForegroundWindow() == m_window;
}
