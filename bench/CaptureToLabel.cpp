// How long a player waits to see a key take its row: from the key press in the capture
// window to the row's new name on the screen, and from a click of "でふぉに戻す" to the
// default names. Either the real program, started in a game folder and opened at its key
// window through the game page (`--program PATH`), or the key window alone, run here on
// the main thread. A thread plays the player (a click on "変更", a real key press by
// SendInput, a real click) and watches the screen's pixels of the row's label every
// millisecond.
//
// Calibration first: each label picture the runs wait for is taken once the window has
// settled. A run ends when the screen shows that picture. Besides the total it notes when
// the capture window was gone and when the label's text had changed, which says whether
// the time goes before our relabelling, in it, or in the painting after it.
//
// Prints one line per run and the medians; bench/run-capture gives it a display.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "config/WindowSession.h"
#include "input/DlgKeyConfig.h"
#include "keys/KeyCode2Str.h"
#include "ui/WinApp.h"

CKeyCode2Str g_keyNames;
CWinApp theApp;
CConfigData g_config;
CWindowSession g_windowSession(g_config);

namespace {

constexpr int kRow = 0; // keyboard 1's left
constexpr DWORD kSettleMs = 3000;
constexpr DWORD kRunTimeoutMs = 10000;
// The game page's button that opens the key window.
constexpr int kKeyWindowButton = 1049;

HWND g_keyWindow = nullptr;

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

HWND Label() {
    return ::GetDlgItem(g_keyWindow, CDlgKeyConfig::kRows[kRow].labelId);
}

// The label's pixels as the screen shows them now.
std::vector<COLORREF> ScreenPixels(HWND control) {
    RECT rect = {};
    ::GetWindowRect(control, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    std::vector<COLORREF> pixels;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(::GetPixel(memory, x, y));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

std::wstring TextOf(HWND control) {
    wchar_t text[256] = {};
    ::InternalGetWindowText(control, text, 256);
    return text;
}

HWND CaptureWindow() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(g_keyWindow, nullptr),
        [](HWND window, LPARAM found) -> BOOL {
            if (window != g_keyWindow && ::IsWindowVisible(window) &&
                ::GetWindow(window, GW_OWNER) == g_keyWindow) {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Set by --x-fifo: presses and clicks go through the X server as a person's do, by lines
// of xdotool arguments written to this FIFO, which bench/run-capture reads.
HANDLE g_xFifo = INVALID_HANDLE_VALUE;

void ToX(const std::string& line) {
    DWORD written = 0;
    const std::string text = line + "\n";
    ::WriteFile(g_xFifo, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void Key(WORD vk) {
    if (g_xFifo != INVALID_HANDLE_VALUE) {
        ToX(std::string("key ") + static_cast<char>(vk - 'A' + 'a'));
        return;
    }
    INPUT inputs[2] = {};
    for (int i = 0; i < 2; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = vk;
        inputs[i].ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        inputs[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(2, inputs, sizeof(INPUT));
}

void Click(HWND button) {
    RECT rect = {};
    ::GetWindowRect(button, &rect);
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    if (g_xFifo != INVALID_HANDLE_VALUE) {
        ToX("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        return;
    }
    ::SetCursorPos(x, y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

bool WaitUntil(DWORD timeoutMs, bool (*done)()) {
    const double end = Now() + timeoutMs;
    while (Now() < end) {
        if (done())
            return true;
        ::Sleep(5);
    }
    return false;
}

struct Timing {
    double gone = -1, text = -1, pixels = -1;
};

// From `t0` until the label shows `picture`; `gone` only for a capture.
Timing Watch(double t0, const std::vector<COLORREF>& picture, const std::wstring& oldText,
             bool capture) {
    Timing timing;
    while (Now() - t0 < kRunTimeoutMs) {
        const double t = Now() - t0;
        if (capture && timing.gone < 0 && CaptureWindow() == nullptr)
            timing.gone = t;
        if (timing.text < 0 && TextOf(Label()) != oldText)
            timing.text = t;
        if (ScreenPixels(Label()) == picture) {
            timing.pixels = Now() - t0;
            break;
        }
        ::Sleep(1);
    }
    return timing;
}

bool OpenCapture() {
    ::PostMessageW(
        g_keyWindow, WM_COMMAND, MAKEWPARAM(CDlgKeyConfig::kRows[kRow].buttonId, BN_CLICKED),
        reinterpret_cast<LPARAM>(::GetDlgItem(g_keyWindow, CDlgKeyConfig::kRows[kRow].buttonId)));
    if (!WaitUntil(5000, [] { return CaptureWindow() != nullptr; }))
        return false;
    if (g_xFifo != INVALID_HANDLE_VALUE) {
        // The pointer over the capture window, where a window manager that gives the
        // focus to the window under the pointer sends the key.
        RECT rect = {};
        ::GetWindowRect(CaptureWindow(), &rect);
        ToX("mousemove " + std::to_string((rect.left + rect.right) / 2) + " " +
            std::to_string((rect.top + rect.bottom) / 2));
    }
    return WaitUntil(5000, [] {
        ::SetForegroundWindow(CaptureWindow());
        return ::GetForegroundWindow() == CaptureWindow();
    });
}

// A capture of `vk`, settled: the picture it leaves.
std::vector<COLORREF> Settle(WORD vk) {
    if (!OpenCapture())
        return {};
    Key(vk);
    WaitUntil(5000, [] { return CaptureWindow() == nullptr; });
    ::Sleep(kSettleMs);
    return ScreenPixels(Label());
}

double Median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

DWORD WINAPI Player(void* param) {
    const int runs = *static_cast<int*>(param);
    ::Sleep(500);
    // Q and P take the row in turn, so each run changes it.
    const WORD keys[2] = {'Q', 'P'};
    std::vector<COLORREF> pictures[2];
    for (int k = 0; k < 2; ++k)
        pictures[k] = Settle(keys[k]);
    // The defaults' picture: a click on "でふぉに戻す", settled.
    HWND reset = ::GetDlgItem(g_keyWindow, IDC_KEY_DEFAULTS);
    Click(reset);
    ::Sleep(kSettleMs);
    const std::vector<COLORREF> defaults = ScreenPixels(Label());

    std::vector<double> gone, text, pixels, resetText, resetPixels;
    for (int run = 0; run < runs; ++run) {
        const int k = run % 2;
        const std::wstring oldText = TextOf(Label());
        if (!OpenCapture()) {
            std::printf("run %d: no capture window\n", run);
            continue;
        }
        ::Sleep(300);
        const double t0 = Now();
        Key(keys[k]);
        const Timing t = Watch(t0, pictures[k], oldText, true);
        std::printf("capture %2d: window gone %7.1f ms, text %7.1f ms, pixels %7.1f ms\n", run,
                    t.gone, t.text, t.pixels);
        std::fflush(stdout);
        gone.push_back(t.gone);
        text.push_back(t.text);
        pixels.push_back(t.pixels);
        ::Sleep(kSettleMs);

        // Then back to the defaults, by a click.
        const std::wstring keyText = TextOf(Label());
        ::SetForegroundWindow(g_keyWindow);
        ::Sleep(300);
        const double r0 = Now();
        Click(reset);
        const Timing r = Watch(r0, defaults, keyText, false);
        std::printf("reset   %2d: text %7.1f ms, pixels %7.1f ms\n", run, r.text, r.pixels);
        std::fflush(stdout);
        resetText.push_back(r.text);
        resetPixels.push_back(r.pixels);
        ::Sleep(kSettleMs);
    }
    std::printf("median capture: window gone %.1f ms, text %.1f ms, pixels %.1f ms (%zu runs)\n",
                Median(gone), Median(text), Median(pixels), pixels.size());
    std::printf("median reset: text %.1f ms, pixels %.1f ms\n", Median(resetText),
                Median(resetPixels));
    std::fflush(stdout);
    ::PostMessageW(g_keyWindow, WM_CLOSE, 0, 0);
    return 0;
}

// A visible top-level window of `process` with `caption`, or with `other` when given.
HWND FindWindowOf(DWORD process, const wchar_t* caption, const wchar_t* other = nullptr) {
    struct Search {
        DWORD process;
        const wchar_t* caption;
        const wchar_t* other;
        HWND found;
    } search = {process, caption, other, nullptr};
    const double end = Now() + 20000;
    while (search.found == nullptr && Now() < end) {
        ::EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* search = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                wchar_t text[128] = {};
                ::InternalGetWindowText(window, text, 128);
                const bool named =
                    std::wstring(text) == search->caption ||
                    (search->other != nullptr && std::wstring(text) == search->other);
                if (owner != search->process || !::IsWindowVisible(window) || !named)
                    return TRUE;
                search->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        ::Sleep(20);
    }
    return search.found;
}

HWND FindKeyWindow(DWORD process) {
    return FindWindowOf(process, L"キーボード、キー割り当て", L"Keyboard key assignment");
}

// The game page: the child dialog of the main window that has the key window's button.
HWND GamePage(HWND main) {
    for (HWND child = ::GetWindow(main, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgItem(child, kKeyWindowButton) != nullptr)
            return child;
    }
    return nullptr;
}

// The real program in the current folder, where config.dat and config2.dat hold the
// defaults; its key window, or null.
HWND OpenProgramsKeyWindow(const char* path, PROCESS_INFORMATION& process) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string command = std::string("\"") + path + "\"";
    if (!::CreateProcessA(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return nullptr;
    HWND main = FindWindowOf(process.dwProcessId, L"quorvel_config");
    HWND page = main != nullptr ? GamePage(main) : nullptr;
    if (page == nullptr)
        return nullptr;
    ::PostMessageW(page, WM_COMMAND, MAKEWPARAM(kKeyWindowButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(page, kKeyWindowButton)));
    return FindKeyWindow(process.dwProcessId);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 9;
    const char* program = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--program" && i + 1 < argc)
            program = argv[++i];
        else if (std::string(argv[i]) == "--x-fifo" && i + 1 < argc)
            g_xFifo =
                ::CreateFileA(argv[++i], GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        else
            runs = std::atoi(argv[i]);
    }
    if (program != nullptr) {
        PROCESS_INFORMATION process = {};
        g_keyWindow = OpenProgramsKeyWindow(program, process);
        if (g_keyWindow == nullptr) {
            std::printf("no key window from %s\n", program);
            return 1;
        }
        Player(&runs);
        HWND main = ::GetWindow(g_keyWindow, GW_OWNER);
        const double end = Now() + 5000;
        while (::IsWindow(g_keyWindow) && Now() < end)
            ::Sleep(20);
        ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
        ::WaitForSingleObject(process.hProcess, 10000);
        return 0;
    }
    CDlgKeyConfig dialog(nullptr, g_config.KeyAssign);
    HANDLE player = ::CreateThread(
        nullptr, 0,
        [](void* runs) -> DWORD {
            g_keyWindow = FindKeyWindow(::GetCurrentProcessId());
            return g_keyWindow != nullptr ? Player(runs) : 1;
        },
        &runs, 0, nullptr);
    dialog.DoModal();
    ::WaitForSingleObject(player, 5000);
    return 0;
}
