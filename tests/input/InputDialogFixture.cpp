/*
 * Sets up and tears down the input dialog tests, reads what their windows show, and drives the
 * ways a dialog is closed. SetUp resets the session and the config's keys, pads and players before
 * each test. TearDown stops the close watch, releases any modifier keys and checks that no WM_QUIT
 * is left. RunClosedBy appends the close steps to the driver, starts it, and then blocks in
 * DoModal. The close step arms a thread timer that posts WM_QUIT if the dialog is still open 10 s
 * later; OnCloseOverdue and StopCloseWatch share g_closeWatch to manage that one timer.
 */
#include "tests/input/InputDialogFixture.h"

#include "config/ConfigData.h"
#include "config/WindowSession.h"

#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/TextCodec.h"

void InputDialogTest::SetUp() {
    // As at the program's start: nothing acted on yet.
    g_windowSession.LoadAtStart();
    g_config.SetDefaultKeys();
    g_config.SetDefaultPads();
    g_config.SetDefaultPlayers();
}

void InputDialogTest::TearDown() {
    // The watch is stopped first, so a timer armed in this test cannot post a WM_QUIT into the
    // next one.
    StopCloseWatch();
    // A failed step may leave a modifier held; later tests must start with none.
    for (WORD vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        // Each modifier is released with the second flag both off and on, because the key may have
        // gone down in either form.
        SendKeyUp(vk, false);
        SendKeyUp(vk, true);
    }
    PumpPending();
    EXPECT_FALSE(TakeQuit()) << "a WM_QUIT was left in the queue";
}

// False while m_hWnd is still null before DoModal creates the window, and again once the window is
// destroyed, so steps can wait on it either way.
bool Shown(HWND hWnd) {
    return hWnd && ::IsWindow(hWnd) && ::IsWindowVisible(hWnd);
}

std::vector<std::string> ListItems(HWND dialog, int id) {
    std::vector<std::string> items;
    for (const std::wstring& item : ComboItemsUtf16(::GetDlgItem(dialog, id)))
        items.push_back(Utf16ToSjis(item));
    return items;
}

// CB_GETCURSEL returns CB_ERR (-1) when nothing is selected, which is what a stored value outside
// the list leaves.
int ListSelection(HWND dialog, int id) {
    return static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

std::string ListText(HWND dialog, int id) {
    const int selection = ListSelection(dialog, id);
    // This guard comes before at(), which would throw on the -1 index.
    if (selection < 0)
        return "";
    return ListItems(dialog, id).at(static_cast<size_t>(selection));
}

void Choose(HWND dialog, int id, int index) {
    HWND list = ::GetDlgItem(dialog, id);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
}

bool IsLit(HWND dialog, const char* label) {
    HWND text = nullptr;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr && text == nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The first Static whose text matches is used; a missing label fails the test rather than
        // reading as unlit.
        if (ClassOf(child) == L"Static" && WindowTextSjis(child) == label)
            text = child;
    }
    if (text == nullptr) {
        ADD_FAILURE() << "no label " << label;
        return false;
    }
    // The ground along the label's top and bottom rows, where no glyph reaches.
    ::UpdateWindow(text);
    RECT client = {};
    ::GetClientRect(text, &client);
    HDC dc = ::GetDC(text);
    const COLORREF lit = ::GetSysColor(COLOR_WINDOWTEXT);
    int litPixels = 0, pixels = 0;
    for (LONG x = client.left; x < client.right; ++x) {
        for (LONG y : {client.top, client.bottom - 1}) {
            ++pixels;
            if (::GetPixel(dc, x, y) == lit)
                ++litPixels;
        }
    }
    ::ReleaseDC(text, dc);
    // Lit when more than half of the samples are the text colour. For example, a label 100 pixels
    // wide gives 200 samples and needs 101 of them. A zero-width label counts as unlit.
    return pixels > 0 && 2 * litPixels > pixels;
}

std::vector<std::string> LitLabels(HWND dialog, const std::vector<std::string>& labels) {
    std::vector<std::string> lit;
    for (const std::string& label : labels) {
        if (IsLit(dialog, label.c_str()))
            lit.push_back(label);
    }
    return lit;
}

std::string ShownText(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    if (control == nullptr || !::IsWindowVisible(control))
        return "";
    return WindowTextSjis(control);
}

const ClosePathCase kListDialogClosePaths[5] = {
    {"EnterKey", ClosePath::EnterKey},         {"OkCommand", ClosePath::OkCommand},
    {"EscapeKey", ClosePath::EscapeKey},       {"CloseBox", ClosePath::CloseBox},
    {"CloseMessage", ClosePath::CloseMessage},
};

const ClosePathCase kKeyWindowClosePaths[5] = {
    {"OkCommand", ClosePath::OkCommand}, {"EscapeKey", ClosePath::EscapeKey},
    {"CloseBox", ClosePath::CloseBox},   {"CloseMessage", ClosePath::CloseMessage},
    {"AltF4", ClosePath::AltF4},
};

namespace {
// Zero means no watch is armed; there is only one watch at a time.
UINT_PTR g_closeWatch = 0;

// A thread timer with no window. It kills itself so it fires once, then ends DoModal's loop with
// WM_QUIT.
void CALLBACK OnCloseOverdue(HWND, UINT, UINT_PTR, DWORD) {
    ::KillTimer(nullptr, g_closeWatch);
    g_closeWatch = 0;
    ::PostQuitMessage(0);
}

void WatchClose() {
    // Re-arming replaces any earlier watch rather than stacking a second timer.
    if (g_closeWatch)
        ::KillTimer(nullptr, g_closeWatch);
    // With a null window, SetTimer ignores the id argument and returns a new one, which is kept
    // for KillTimer.
    g_closeWatch = ::SetTimer(nullptr, 0, 10000, &OnCloseOverdue);
}
} // namespace

void StopCloseWatch() {
    if (g_closeWatch)
        ::KillTimer(nullptr, g_closeWatch);
    g_closeWatch = 0;
}

void AddCloseSteps(ModalDriver& driver, const HWND* dialog, ClosePath path) {
    switch (path) {
    case ClosePath::EnterKey:
    case ClosePath::EscapeKey:
    case ClosePath::AltF4:
        // Only the paths that press real keys wait for the foreground; the posted messages go
        // straight to the handle.
        driver.WaitFor("dialog in the foreground", [dialog] { return BringToForeground(*dialog); });
        break;
    default:
        break;
    }
    driver.Do("close", [dialog, path] {
        // Armed before the close is sent, so the 10 s are counted from the close itself.
        WatchClose();
        switch (path) {
        case ClosePath::EnterKey:
            SendKeyPress(VK_RETURN);
            break;
        case ClosePath::OkCommand:
            ::PostMessageW(*dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            break;
        case ClosePath::EscapeKey:
            SendKeyPress(VK_ESCAPE);
            break;
        case ClosePath::CloseBox:
            ::PostMessageW(*dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case ClosePath::CloseMessage:
            ::PostMessageW(*dialog, WM_CLOSE, 0, 0);
            break;
        case ClosePath::AltF4:
            SendChord({VK_MENU, VK_F4});
            break;
        }
    });
}

INT_PTR InputDialogTest::RunClosedBy(CDialog& dlg, ClosePath close) {
    AddCloseSteps(m_driver, &dlg.m_hWnd, close);
    // Start must come before DoModal, which does not return until the dialog is closed.
    m_driver.Start();
    const INT_PTR result = dlg.DoModal();
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    return result;
}

std::vector<CaptureCloseCase> CaptureCloseCases() {
    // The order is Escape, close box, WM_CLOSE, Alt+F4; KeyCaptureTest inserts its own case at
    // index 1.
    return {
        {"EscapeKey", [](HWND) { SendKeyPress(VK_ESCAPE); }},
        {"CloseBox", [](HWND capture) { ::PostMessageW(capture, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"CloseMessage", [](HWND capture) { ::PostMessageW(capture, WM_CLOSE, 0, 0); }},
        {"AltF4",
         [](HWND) {
             SendChord({VK_MENU, VK_F4});
         }},
    };
}
