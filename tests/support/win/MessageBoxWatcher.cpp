/*
 * Watches this thread's window activations through a CBT hook and records each message box the
 * first time it is activated. The constructor installs the hook and makes this object the global
 * target. OnCbt forwards activations to OnActivate and uses destroy notifications to forget closed
 * boxes. OnActivate stores the box's caption, text, owner, sorted button ids and whether it shows
 * an icon, then posts the chosen answer unless that answer is 0.
 */
#include "tests/support/win/MessageBoxWatcher.h"

#include <algorithm>

#include "tests/support/win/WinTestUtil.h"
#include "ui/Wnd.h"

namespace {
// The one watcher the static hook procedure reaches; constructing a second watcher replaces the
// first.
MessageBoxWatcher* g_watcher = nullptr;

bool IsMessageBox(HWND hWnd) {
    wchar_t className[16] = {};
    GetClassNameW(hWnd, className, 16);
    // A standard dialog-class window that has no permanent CWnd object, which leaves out the
    // program's own dialogs built from the same class.
    return std::wstring(className) == L"#32770" && !CWnd::FromHandlePermanent(hWnd);
}

struct BoxContents {
    std::string text;
    std::vector<int> buttons;
    bool hasIcon = false;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto* contents = reinterpret_cast<BoxContents*>(param);
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    const std::wstring cls(className);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    // Read on activation, before the box is visible: go by the styles, not IsWindowVisible.
    if (!(style & WS_VISIBLE))
        return TRUE;
    if (_wcsicmp(cls.c_str(), L"Button") == 0) {
        // Every visible button is recorded, whatever its style.
        contents->buttons.push_back(GetDlgCtrlID(child));
    } else if (_wcsicmp(cls.c_str(), L"Static") == 0) {
        // An icon static sets hasIcon only when an icon handle is actually set on it.
        if ((style & SS_TYPEMASK) == SS_ICON) {
            if (SendMessageW(child, STM_GETICON, 0, 0))
                contents->hasIcon = true;
        } else {
            const std::string text = WindowTextSjis(child);
            // Empty statics are skipped; when several statics have text, the last one enumerated
            // wins.
            if (!text.empty())
                contents->text = text;
        }
    }
    return TRUE;
}
} // namespace

MessageBoxWatcher::MessageBoxWatcher(int answer) : m_answer(answer) {
    g_watcher = this;
    m_hook = SetWindowsHookExW(WH_CBT, &MessageBoxWatcher::OnCbt, nullptr, GetCurrentThreadId());
}

MessageBoxWatcher::~MessageBoxWatcher() {
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    // Clears the global only if no later watcher has taken it over.
    if (g_watcher == this)
        g_watcher = nullptr;
}

void MessageBoxWatcher::Press(HWND box, int buttonId) {
    // Posts the same BN_CLICKED command, with the button's handle, that a click on that button
    // would send, so the box ends with buttonId once its own loop runs.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
}

LRESULT CALLBACK MessageBoxWatcher::OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    if (g_watcher) {
        const HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE) {
            g_watcher->OnActivate(hWnd);
        } else if (code == HCBT_DESTROYWND) {
            auto& seen = g_watcher->m_seen;
            // Destroyed handles are removed from m_seen, so a later box that reuses the same
            // handle value is still recorded.
            seen.erase(std::remove(seen.begin(), seen.end(), hWnd), seen.end());
            if (g_watcher->m_open == hWnd)
                g_watcher->m_open = nullptr;
        }
    }
    // Every event is passed on, including those that arrive when no watcher is set.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageBoxWatcher::OnActivate(HWND hWnd) {
    // Activation fires again whenever the box regains activation; m_seen keeps each box to a
    // single record.
    if (std::find(m_seen.begin(), m_seen.end(), hWnd) != m_seen.end() || !IsMessageBox(hWnd))
        return;
    m_seen.push_back(hWnd);
    BoxContents contents;
    EnumChildWindows(hWnd, &CollectChild, reinterpret_cast<LPARAM>(&contents));
    // Sorted by id, so MB_OKCANCEL records {IDOK, IDCANCEL} whatever order the buttons were
    // created in.
    std::sort(contents.buttons.begin(), contents.buttons.end());
    m_boxes.push_back({WindowTextSjis(hWnd), contents.text, GetWindow(hWnd, GW_OWNER),
                       contents.buttons, contents.hasIcon});
    m_open = hWnd;
    if (m_answer != 0)
        Press(hWnd, m_answer);
}
