#pragma once
// Small window helpers for Windows tests: texts in Shift-JIS (as the program's literals
// are, compiled with -fexec-charset=CP932) and this thread's top-level windows.

#include <windows.h>

#include <string>
#include <vector>

std::string WindowTextSjis(HWND hWnd);
std::wstring WindowTextUtf16(HWND hWnd);
// The window's class name ("Button", "ComboBox"...).
std::wstring ClassOf(HWND hWnd);
// The items of a combo box, in list order.
std::vector<std::wstring> ComboItemsUtf16(HWND combo);
// Visible or not, this thread's top-level windows, in z order.
std::vector<HWND> ThreadWindows();
// This thread's top-level window with exactly this caption (Shift-JIS), or null.
HWND FindThreadWindow(const char* caption);
// Handles what is in the queue now without waiting (sent and posted messages, timers).
void PumpPending();
// Removes a pending WM_QUIT; true when there was one, with its code in *code.
bool TakeQuit(int* code = nullptr);
