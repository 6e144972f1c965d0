/*
 * Builds keyboard input in two forms: INPUT events handed to SendInput, which reach the foreground
 * window's keyboard focus through the system input queue, and WM_KEYDOWN/WM_KEYUP messages posted
 * straight to one window. KeyInput fills one INPUT with the virtual key, its scan code and the
 * extended and key-up flags. Send passes a whole batch to SendInput in a single call, so a press
 * or a chord goes in as one sequence.
 */
#include "tests/support/win/KeyPresser.h"

#include <vector>

namespace {
INPUT KeyInput(WORD vk, bool extended, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

LPARAM KeyLParam(WORD vk, bool up) {
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    // Bits 0-15 hold a repeat count of 1 and bits 16-23 the scan code's low byte, so a scan code
    // of 0x1C gives 0x001C0001.
    LPARAM lParam = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    // A key-up also sets bit 30 (the key was down) and bit 31 (the key is being released), as
    // WM_KEYUP carries them.
    if (up)
        lParam |= (1L << 30) | (1UL << 31);
    return lParam;
}
} // namespace

bool BringToForeground(HWND hWnd) {
    SetForegroundWindow(hWnd);
    // SetForegroundWindow can be refused, so success is read back from the actual foreground
    // window.
    return GetForegroundWindow() == hWnd;
}

void SendKeyDown(WORD vk, bool extended) {
    Send({KeyInput(vk, extended, false)});
}
void SendKeyUp(WORD vk, bool extended) {
    Send({KeyInput(vk, extended, true)});
}

void SendKeyPress(WORD vk, bool extended) {
    Send({KeyInput(vk, extended, false), KeyInput(vk, extended, true)});
}

void SendChord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD vk : keys)
        inputs.push_back(KeyInput(vk, false, false));
    // Releases run in reverse, so keys given first stay held until the last key is up:
    // {VK_CONTROL, VK_SHIFT, 'A'} sends Ctrl, Shift, A down, then A, Shift, Ctrl up.
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        inputs.push_back(KeyInput(*it, false, true));
    Send(inputs);
}

void PostKeyDown(HWND target, WORD vk) {
    PostMessageW(target, WM_KEYDOWN, vk, KeyLParam(vk, false));
}

void PostKey(HWND target, WORD vk) {
    PostKeyDown(target, vk);
    PostMessageW(target, WM_KEYUP, vk, KeyLParam(vk, true));
}
