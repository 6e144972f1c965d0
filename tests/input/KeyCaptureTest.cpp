// The capture window on its own: what DoModal returns for real key presses and for the
// ways of closing it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "input/DlgKBKeyGet.h"
#include "tests/input/InputDialogFixture.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"

namespace {

// Records the key messages this thread takes from its queue, to know when a key press has
// gone through the capture window's loop.
class KeyMessageLog {
  public:
    KeyMessageLog() {
        // s_log is set before the hook is installed, so the first hooked message already finds the
        // log.
        s_log = this;
        m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &KeyMessageLog::OnGetMessage, nullptr,
                                     ::GetCurrentThreadId());
    }
    // Unhooks before clearing s_log, so no call can reach a destroyed log.
    ~KeyMessageLog() {
        ::UnhookWindowsHookEx(m_hook);
        s_log = nullptr;
    }
    // Copies are deleted because the hook handle and s_log belong to this one object.
    KeyMessageLog(const KeyMessageLog&) = delete;
    KeyMessageLog& operator=(const KeyMessageLog&) = delete;

    bool Saw(UINT message, WPARAM key) const {
        for (const MSG& msg : m_messages) {
            if (msg.message == message && msg.wParam == key)
                return true;
        }
        return false;
    }

  private:
    // Records only messages actually removed (PM_REMOVE, not merely peeked) in the key range, and
    // always passes the call on to the next hook.
    static LRESULT CALLBACK OnGetMessage(int code, WPARAM wParam, LPARAM lParam) {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && s_log && msg->message >= WM_KEYFIRST &&
            msg->message <= WM_KEYLAST)
            s_log->m_messages.push_back(*msg);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // Static because the hook procedure receives no user data; only one log can be live at a time.
    static KeyMessageLog* s_log;
    HHOOK m_hook = nullptr;
    std::vector<MSG> m_messages;
};
KeyMessageLog* KeyMessageLog::s_log = nullptr;

class KeyCaptureWindow : public InputDialogTest {
  protected:
    void WaitForForeground() {
        m_driver.WaitFor("capture window in the foreground", [this] {
            return Shown(m_capture.m_hWnd) && BringToForeground(m_capture.m_hWnd);
        });
    }

    CDlgKBKeyGet m_capture{nullptr};
};

// L is pressed after K to show that only the first key is returned.
TEST_F(KeyCaptureWindow, ShowsItsPromptAndReturnsTheFirstKeyPressed) {
    std::string caption, prompt;
    WaitForForeground();
    m_driver.Do("read and press", [&] {
        caption = WindowTextSjis(m_capture.m_hWnd);
        // The prompt is read from the window's first child.
        HWND text = ::GetWindow(m_capture.m_hWnd, GW_CHILD);
        prompt = WindowTextSjis(text);
        SendKeyPress('K');
        SendKeyPress('L');
    });
    m_driver.Start();
    EXPECT_EQ(m_capture.DoModal(), 'K');
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    EXPECT_EQ(caption, "キーボードキー設定");
    EXPECT_EQ(prompt, "設定したいキーを押してください");
}

// What a person can do, and the program's own Cancel command.
std::vector<CaptureCloseCase> CloseCases() {
    std::vector<CaptureCloseCase> cases = CaptureCloseCases();
    // Inserting at begin() + 1 places CancelCommand right after EscapeKey.
    cases.insert(cases.begin() + 1,
                 {"CancelCommand",
                  [](HWND capture) { ::PostMessageW(capture, WM_COMMAND, IDCANCEL, 0); }});
    return cases;
}

class KeyCaptureClose : public KeyCaptureWindow, public ::testing::WithParamInterface<CaptureCloseCase> {};

// Every path, including the program's own IDCANCEL, must make DoModal return 0 and not IDCANCEL.
TEST_P(KeyCaptureClose, ReturnsZeroNotIdCancel) {
    WaitForForeground();
    m_driver.Do("close", [this] { GetParam().close(m_capture.m_hWnd); });
    m_driver.Start();
    EXPECT_EQ(m_capture.DoModal(), 0);
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
}

INSTANTIATE_TEST_SUITE_P(Paths, KeyCaptureClose, ::testing::ValuesIn(CloseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyCaptureWindow, AltAloneAndF10AreSystemKeysAndNotCaptured) {
    KeyMessageLog log;
    bool openAfterAlt = false, openAfterF10 = false;
    WaitForForeground();
    // Each look waits until the log shows the key's WM_SYSKEYUP, proof that the press went through
    // the window's loop. The window is then brought to the foreground again before F10, because
    // real keys need it.
    m_driver.Do("press Alt", [] { SendKeyPress(VK_MENU); })
        .WaitFor("Alt taken from the queue", [&] { return log.Saw(WM_SYSKEYUP, VK_MENU); })
        .Do("look", [&] { openAfterAlt = Shown(m_capture.m_hWnd); })
        .WaitFor("in the foreground again", [&] { return BringToForeground(m_capture.m_hWnd); })
        .Do("press F10", [] { SendKeyPress(VK_F10); })
        .WaitFor("F10 taken from the queue", [&] { return log.Saw(WM_SYSKEYUP, VK_F10); })
        .Do("look, then close", [&] {
            openAfterF10 = Shown(m_capture.m_hWnd);
            ::PostMessageW(m_capture.m_hWnd, WM_CLOSE, 0, 0);
        });
    m_driver.Start();
    EXPECT_EQ(m_capture.DoModal(), 0);
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    // The WM_SYSKEYDOWN entries show that both keys arrived as system keys.
    EXPECT_TRUE(log.Saw(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_TRUE(log.Saw(WM_SYSKEYDOWN, VK_F10));
    EXPECT_TRUE(openAfterAlt);
    EXPECT_TRUE(openAfterF10);
}

} // namespace
