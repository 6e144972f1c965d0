// The room around each tab's text in the main window, at this run's scale (run-at-dpi.sh
// gives the prefix its LogPixels): the padding the tab control has at 100% (6 by 3 pixels),
// scaled to the DPI, in Japanese and in English, from the start and after the window is
// told of a new scale. CMake runs these at one scale above 100%, where the padding differs
// from the control's own.
//
// The padding is measured, not read (the control cannot tell it): what a tab is wider than
// with no padding at all is twice the padding, and what it is taller once or twice.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <iostream>
#include <vector>

#include "app/DlgMain.h"
#include "app/LanguageSetting.h"
#include "config/ConfigData.h"
#include "config/WindowSession.h"
#include "res/resource.h"
#include "tests/support/GameDir.h"
#include "tests/support/win/MessageBoxWatcher.h"
#include "tests/support/win/ModalDriver.h"
#include "ui/Dpi.h"

namespace {

constexpr int kPaddingX = 6;
constexpr int kPaddingY = 3;

std::vector<SIZE> TabSizes(HWND tab) {
    std::vector<SIZE> sizes;
    const int count = static_cast<int>(::SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item = {};
        ::SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&item));
        sizes.push_back({item.right - item.left, item.bottom - item.top});
    }
    return sizes;
}

void SetPadding(HWND tab, int x, int y) {
    ::SendMessageW(tab, TCM_SETPADDING, 0, MAKELPARAM(x, y));
    ::SendMessageW(tab, WM_SETFONT, static_cast<WPARAM>(::SendMessageW(tab, WM_GETFONT, 0, 0)),
                   TRUE);
}

class TabPaddingTest : public ::testing::TestWithParam<Language> {
  protected:
    void SetUp() override {
        m_dir.Write("config.dat", DefaultConfig());
        m_dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
        g_windowSession.LoadAtStart();
        CLanguageSetting::Apply(GetParam());
    }
    void TearDown() override {
        CLanguageSetting::Apply(Language::Japanese);
        g_windowSession.AtExit(); // lets go of the lock file before the folder goes
    }

    // Runs the main window, `before` in a step of its own once it is up, then measures
    // its tabs as they are and with no padding.
    void Measure(const std::function<void(HWND window)>& before = nullptr) {
        CDlgMain dlg;
        ModalDriver driver;
        driver.WaitFor("window shown", [&] {
            return dlg.m_hWnd != nullptr && ::IsWindowVisible(dlg.m_hWnd) &&
                   m_boxes.OpenBox() == nullptr;
        });
        if (before)
            driver.Do("before", [&] { before(dlg.m_hWnd); });
        driver.Do("measure", [&] {
            m_dpi = CDpi::OfWindow(dlg.m_hWnd);
            HWND tab = ::GetDlgItem(dlg.m_hWnd, IDC_TAB);
            m_padded = TabSizes(tab);
            SetPadding(tab, 0, 0);
            m_bare = TabSizes(tab);
            ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        });
        driver.Start();
        dlg.DoModal();
        EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
    }

    // Padded for `dpi`, the window's own unless given.
    void ExpectScaledPadding(UINT dpi = 0) const {
        ASSERT_EQ(m_padded.size(), 4u);
        ASSERT_EQ(m_bare.size(), 4u);
        if (dpi == 0)
            dpi = m_dpi;
        const int x = CDpi::Scale(kPaddingX, dpi);
        const int y = CDpi::Scale(kPaddingY, dpi);
        for (size_t i = 0; i < m_padded.size(); ++i) {
            SCOPED_TRACE("tab " + std::to_string(i) + " for " + std::to_string(dpi) + " dpi");
            EXPECT_EQ(m_padded[i].cx - m_bare[i].cx, 2 * x);
            // Wine's control adds the vertical padding once, above the text.
            const int taller = m_padded[i].cy - m_bare[i].cy;
            EXPECT_TRUE(taller == y || taller == 2 * y) << taller << " px for " << y;
            std::cout << "tab " << i << " for " << dpi << " dpi: " << m_padded[i].cx << "x"
                      << m_padded[i].cy << ", without padding " << m_bare[i].cx << "x"
                      << m_bare[i].cy << "\n";
        }
    }

    GameDir m_dir;
    MessageBoxWatcher m_boxes{IDOK};
    UINT m_dpi = 0;
    std::vector<SIZE> m_padded;
    std::vector<SIZE> m_bare;
};

TEST_P(TabPaddingTest, TheTabsArePaddedForTheDpi) {
    Measure();
    ExpectScaledPadding();
}

// Told of a scale change, the window pads its tabs for the scale the message names, not
// for the one it has, even when the control was left with its 100% padding. (Wine keeps
// every window at its prefix's scale; the message alone names another.)
TEST_P(TabPaddingTest, TheTabsArePaddedAgainAfterAScaleChange) {
    UINT newDpi = 0;
    Measure([&](HWND window) {
        SetPadding(::GetDlgItem(window, IDC_TAB), kPaddingX, kPaddingY);
        RECT suggested;
        ::GetWindowRect(window, &suggested);
        newDpi = CDpi::OfWindow(window) == 192 ? 120 : 192;
        ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi),
                       reinterpret_cast<LPARAM>(&suggested));
    });
    ASSERT_NE(m_dpi, newDpi);
    ExpectScaledPadding(newDpi);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TabPaddingTest,
                         ::testing::Values(Language::Japanese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return info.param == Language::English ? "English" : "Japanese";
                         });

} // namespace
