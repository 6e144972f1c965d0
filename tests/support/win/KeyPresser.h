#pragma once
// Key presses for Windows tests, two ways.
//
// Real keys (SendInput): they go through the system's input queue to the keyboard focus of
// the foreground window, update the key state that GetKeyState reports, and pass the modal
// loop's pre-translation and the dialog manager exactly like a person's keys. Bring the
// window to the foreground first. They arrive only while a loop pumps, so press in one
// ModalDriver step and check in a later one.
//   - Left and right Shift/Ctrl: the same code (VK_SHIFT, VK_CONTROL); pass extended = true
//     for the right one (under Wine VK_RSHIFT without the flag comes as the left Shift).
//   - VK_MENU (Alt) arrives as WM_SYSKEYDOWN, as does any key while Alt is held.
//
// Posted keys (PostKey): WM_KEYDOWN/WM_KEYUP posted straight to one window. They take the same
// road through the loop (PreTranslateMessage, dialog manager, TranslateMessage makes the
// WM_CHAR) but need no foreground and leave GetKeyState alone. Good for Enter/Escape/Tab
// and typing into a control.

#include <windows.h>

#include <initializer_list>

// SetForegroundWindow and give it the focus it had; true when it is the foreground window.
bool BringToForeground(HWND hWnd);

void SendKeyDown(WORD vk, bool extended = false);
void SendKeyUp(WORD vk, bool extended = false);
void SendKeyPress(WORD vk, bool extended = false);
// All keys down in order, then up in reverse order: {VK_MENU, VK_F4} is Alt+F4.
void SendChord(std::initializer_list<WORD> keys);

// Posts a key-down and key-up for `vk` to `target`.
void PostKey(HWND target, WORD vk);
void PostKeyDown(HWND target, WORD vk);
