// The pages' places and sizes when the window is told it moved to a display of another
// scale. Wine shows every window at its prefix's one scale, so the messages are sent by
// hand, with the DPI they name; the pages must end up at the size they had at that DPI
// however many messages came before.

#include <windows.h>

#include <string>
#include <vector>

#include "tests/app/MainWindowFixture.h"
#include "ui/Dpi.h"

namespace {

SIZE SizeOf(HWND window) {
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

std::string Describe(SIZE size) {
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

void SendDpiChanged(HWND window, UINT dpi) {
    RECT suggested = {};
    ::GetWindowRect(window, &suggested);
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
}

TEST_F(MainWindowTest, PagesKeepTheirSizeAcrossDpiChanges) {
    UseGameDir(GameDir::SystemFolder::Present);
    WriteFiles(0, 0);
    LoadRecord();

    UINT startDpi = 0;
    std::vector<SIZE> atStart;
    // After each message in turn: the DPI it named.
    const std::vector<UINT> dpiSteps = {0, 0, 0, 144, 144, 0, 192, 120, 0, 0};
    std::vector<std::vector<SIZE>> seen;
    WaitForWindow();
    m_driver.Do("measure the pages, then change the DPI step by step", [&] {
        startDpi = CDpi::OfWindow(m_dlg.m_hWnd);
        for (int i = 0; i < CDlgMain::kPageCount; ++i)
            atStart.push_back(SizeOf(m_dlg.Page(i)));
        for (UINT step : dpiSteps) {
            SendDpiChanged(m_dlg.m_hWnd, step == 0 ? startDpi : step);
            std::vector<SIZE> sizes;
            for (int i = 0; i < CDlgMain::kPageCount; ++i)
                sizes.push_back(SizeOf(m_dlg.Page(i)));
            seen.push_back(sizes);
        }
    });
    PostClose();
    RunMainWindow();

    ASSERT_EQ(seen.size(), dpiSteps.size());
    for (std::size_t s = 0; s < dpiSteps.size(); ++s) {
        const UINT dpi = dpiSteps[s] == 0 ? startDpi : dpiSteps[s];
        for (int i = 0; i < CDlgMain::kPageCount; ++i) {
            const SIZE want = {::MulDiv(atStart[i].cx, dpi, startDpi),
                               ::MulDiv(atStart[i].cy, dpi, startDpi)};
            EXPECT_EQ(Describe(seen[s][i]), Describe(want))
                << "page " << i + 1 << " after message " << s + 1 << " (" << dpi << " dpi)";
        }
    }
}

} // namespace
