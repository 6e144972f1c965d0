#include "config/SignalHold.h"

#include <windows.h>

namespace {

// The console's events arrive on a thread of their own, so the count and the
// event held back are guarded.
CRITICAL_SECTION g_guard;
int g_depth = 0;
bool g_pending = false;

bool Saving() {
    EnterCriticalSection(&g_guard);
    const bool saving = g_depth > 0;
    LeaveCriticalSection(&g_guard);
    return saving;
}

BOOL WINAPI HoldWhileSaving(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        // Closing the console ends the process as soon as this returns, whatever
        // it returns: the save is let finish first (the system allows seconds).
        while (Saving())
            Sleep(10);
        return FALSE;
    }
    EnterCriticalSection(&g_guard);
    const bool held = g_depth > 0;
    g_pending = g_pending || held;
    LeaveCriticalSection(&g_guard);
    // Not the default handler's answer: under Wine it ends a Ctrl+Break, and a
    // Ctrl+C that reaches it in some ways, with exit status 0, as if all went well.
    if (!held)
        ExitProcess(STATUS_CONTROL_C_EXIT);
    return TRUE;
}

void InstallOnce() {
    static const bool installed = [] {
        InitializeCriticalSection(&g_guard);
        return SetConsoleCtrlHandler(HoldWhileSaving, TRUE) != FALSE;
    }();
    (void)installed;
}

} // namespace

SignalHold::SignalHold() {
    InstallOnce();
    EnterCriticalSection(&g_guard);
    ++g_depth;
    LeaveCriticalSection(&g_guard);
}

SignalHold::~SignalHold() {
    EnterCriticalSection(&g_guard);
    const bool act = --g_depth == 0 && g_pending;
    LeaveCriticalSection(&g_guard);
    // What the default handler would have done when the event came.
    if (act)
        ExitProcess(STATUS_CONTROL_C_EXIT);
}

void SignalHold::AnswerConsoleEvents() {
    InstallOnce();
}
