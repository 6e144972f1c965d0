#include "config/SignalHold.h"

#include <windows.h>

namespace {

// The console's events arrive on a thread of their own, so the count and the
// event held back are guarded.
CRITICAL_SECTION g_guard;
int g_depth = 0;
bool g_pending = false;
bool g_ending = false; // an event ends the process: no save may start any more

bool Saving() {
    EnterCriticalSection(&g_guard);
    const bool saving = g_depth > 0;
    LeaveCriticalSection(&g_guard);
    return saving;
}

// Ends the process at once, with the exit status of an interrupted program, from
// whichever thread: nothing of ours runs after it, so the folder's lock and every
// open file are let go by the system only once the process is gone. An ExitProcess
// would first run the static objects' destructors, which let go of the lock while
// the process still lives.
[[noreturn]] void EndNow() {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

BOOL WINAPI HoldWhileSaving(DWORD event) {
    EnterCriticalSection(&g_guard);
    const bool held = g_depth > 0;
    const bool ending = event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT;
    // Closing the console ends the process soon after this returns, whatever it
    // returns; Ctrl+C and Ctrl+Break outside a save end it now. Either way no
    // further save may start meanwhile.
    g_ending = g_ending || ending || !held;
    g_pending = g_pending || held;
    LeaveCriticalSection(&g_guard);
    if (ending) {
        // The save under way is let finish first (the system allows seconds).
        while (Saving())
            Sleep(10);
        EndNow();
    }
    // Not the default handler's answer: under Wine it ends a Ctrl+Break, and a
    // Ctrl+C that reaches it in some ways, with exit status 0, as if all went well.
    if (!held)
        EndNow();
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
    if (g_ending && g_depth == 0) {
        // The process is being ended: this save never starts (one under way
        // finishes, its own nested holds included).
        LeaveCriticalSection(&g_guard);
        Sleep(INFINITE);
    }
    ++g_depth;
    LeaveCriticalSection(&g_guard);
}

SignalHold::~SignalHold() {
    EnterCriticalSection(&g_guard);
    const bool act = --g_depth == 0 && g_pending;
    LeaveCriticalSection(&g_guard);
    // What the default handler would have done when the event came, with the lock
    // still held.
    if (act)
        EndNow();
}

void SignalHold::AnswerConsoleEvents() {
    InstallOnce();
}
