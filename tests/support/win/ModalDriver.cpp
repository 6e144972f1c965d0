/*
 * Runs a script of steps from a thread timer, so they execute inside whichever modal loop is
 * pumping at the time. Start makes the driver the single global target and starts a 10 ms timer.
 * OnTimer forwards each tick to Tick, which advances at most one step per tick. A timed-out wait
 * records the failure and posts WM_QUIT to break every loop. Stop later drains that quit message
 * so it cannot end the test's next loop.
 */
#include "tests/support/win/ModalDriver.h"

#include "ui/Dialog.h"

namespace {
ModalDriver* g_driver = nullptr;
// The timer period in milliseconds; the system may deliver WM_TIMER less often than this.
constexpr UINT kTickMs = 10;
} // namespace

ModalDriver::ModalDriver(DWORD stepTimeoutMs) : m_stepTimeoutMs(stepTimeoutMs) {}

ModalDriver::~ModalDriver() {
    Stop();
}

ModalDriver& ModalDriver::Do(std::string what, std::function<void()> action) {
    m_steps.push_back({std::move(what), std::move(action), nullptr});
    return *this;
}

ModalDriver& ModalDriver::WaitFor(std::string what, std::function<bool()> condition) {
    m_steps.push_back({std::move(what), nullptr, std::move(condition)});
    return *this;
}

void ModalDriver::Start() {
    // Restarting drops any earlier timer and any quit message this driver posted.
    Stop();
    g_driver = this;
    m_stepStart = GetTickCount64();
    // A thread timer with no window: its callback runs from whichever loop on this thread
    // dispatches WM_TIMER.
    m_timer = SetTimer(nullptr, 0, kTickMs, &ModalDriver::OnTimer);
}

void ModalDriver::Stop() {
    if (m_timer) {
        KillTimer(nullptr, m_timer);
        m_timer = 0;
    }
    if (g_driver == this)
        g_driver = nullptr;
    if (m_postedQuit) {
        MSG msg;
        // Removes every queued WM_QUIT, looping until none remains.
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        m_postedQuit = false;
    }
}

std::string ModalDriver::Failure() const {
    if (!m_failure.empty())
        return m_failure;
    // With no recorded failure, an unfinished step means the loop ended before reaching it; m_next
    // + 1 gives its 1-based number.
    if (m_next < m_steps.size()) {
        std::string failure = "step " + std::to_string(m_next + 1) + " (" + m_steps[m_next].what +
                              ") was never reached: the loop ended first";
        if (!CDialog::LastModalFailure().empty())
            failure += " (DoModal: " + CDialog::LastModalFailure() + ")";
        return failure;
    }
    return {};
}

void CALLBACK ModalDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_driver)
        g_driver->Tick();
}

void ModalDriver::Tick() {
    // Once the script is done or has failed, the timer kills itself so no further ticks run.
    if (m_next >= m_steps.size() || !m_failure.empty()) {
        if (m_timer) {
            KillTimer(nullptr, m_timer);
            m_timer = 0;
        }
        return;
    }
    Step& step = m_steps[m_next];
    if (step.condition) {
        if (step.condition()) {
            ++m_next;
            m_stepStart = GetTickCount64();
        } else if (GetTickCount64() - m_stepStart > m_stepTimeoutMs) {
            // Each step is timed from when the previous step completed: with a 10000 ms timeout, a
            // wait that started at tick count 5000 fails on the first tick after 15000.
            m_failure = "step " + std::to_string(m_next + 1) + " (" + step.what + ") timed out";
            m_postedQuit = true;
            PostQuitMessage(0);
        }
        return;
    }
    // Counted as done before it runs: it may not return until a nested loop ends.
    ++m_next;
    m_stepStart = GetTickCount64();
    step.action();
}
