/*
 * Reads window and combo texts as UTF-16 and converts them to Shift-JIS for comparison with the
 * program's literals. Lists this thread's top-level windows and drains the thread's message queue
 * without blocking. PumpPending stops at WM_QUIT and reposts it, so a later TakeQuit can still
 * find and remove it.
 */
#include "tests/support/win/WinTestUtil.h"

#include "ui/TextCodec.h"

std::wstring WindowTextUtf16(HWND hWnd) {
    const int length = GetWindowTextLengthW(hWnd);
    // Leaves one extra slot for the terminating null that GetWindowTextW writes; the string is
    // then cut to the count actually copied, or left empty on failure.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

std::wstring ClassOf(HWND hWnd) {
    wchar_t name[64] = {};
    // Class names longer than 63 characters come back truncated.
    GetClassNameW(hWnd, name, 64);
    return name;
}

std::vector<std::wstring> ComboItemsUtf16(HWND combo) {
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Asks for each item's length first so the buffer fits the item plus its null.
        const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        items.push_back(text);
    }
    return items;
}

std::string WindowTextSjis(HWND hWnd) {
    return Utf16ToSjis(WindowTextUtf16(hWnd));
}

namespace {
BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hWnd);
    return TRUE;
}
} // namespace

std::vector<HWND> ThreadWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND FindThreadWindow(const char* caption) {
    for (HWND hWnd : ThreadWindows()) {
        // Compared in Shift-JIS, so the caption must be a Shift-JIS literal; the first match in z
        // order wins.
        if (WindowTextSjis(hWnd) == caption)
            return hWnd;
    }
    return nullptr;
}

void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The peek has already removed WM_QUIT, so it is posted again for the loop or TakeQuit
            // that needs to see it, and pumping stops there.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool TakeQuit(int* code) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    if (code)
        *code = static_cast<int>(msg.wParam);
    return true;
}
