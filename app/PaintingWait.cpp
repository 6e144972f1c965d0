/*
 * Lets the window's thread wait a bounded time without freezing. Each WaitAMoment call disables
 * the window if it is not disabled yet, then dispatches queued messages for about 25 ms. The
 * destructor re-enables the window only when this object was the one that disabled it.
 */
#include "app/PaintingWait.h"

namespace {

constexpr DWORD kMomentMs = 25;

} // namespace

CPaintingWait::CPaintingWait(HWND window, std::chrono::milliseconds limit)
    : m_window(window), m_end(std::chrono::steady_clock::now() + limit) {}

CPaintingWait::~CPaintingWait() {
    if (m_disabled)
        ::EnableWindow(m_window, TRUE);
}

bool CPaintingWait::WaitAMoment() {
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_end)
        return false;
    if (!m_disabled) {
        // No click or key may start anything while the close is under way.
        m_disabled = !::EnableWindow(m_window, FALSE); // zero: it was enabled
    }
    // The slice starts after the deadline check, so a call can run up to 25 ms past m_end.
    const auto moment = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMomentMs);
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop that ends
                return false;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // duration_cast rounds down, so a remainder under 1 ms ends the call rather than waiting
        // with a zero timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            moment - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()),
                                    QS_ALLINPUT);
    }
}
