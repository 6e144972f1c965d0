// bench_launch <program> <folder>: starts the program with the folder as its current
// directory, measures the time from just before CreateProcessW until a visible
// top-level window of that process with a tab control exists (the main window, not
// a warning box), reads the process's peak working set once it waits for input,
// then closes the window through its close box and waits for the process to end.
// Prints "<milliseconds> <peak working set in KB> <close to end in milliseconds>" on
// one line: the last from the close box until the process ended, its save included.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kWindowTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 30000;

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) ||
        GetWindow(window, GW_OWNER) != nullptr)
        return TRUE;
    if (FindWindowExW(window, nullptr, L"SysTabControl32", nullptr) == nullptr)
        return TRUE;
    search->found = window;
    return FALSE;
}

double Elapsed(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

int Fail(const char* what, PROCESS_INFORMATION* process) {
    std::fprintf(stderr, "bench_launch: %s (error %lu)\n", what, GetLastError());
    if (process != nullptr) {
        TerminateProcess(process->hProcess, 1);
        CloseHandle(process->hThread);
        CloseHandle(process->hProcess);
    }
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_launch <program.exe> <folder>\n");
        return 2;
    }
    // CreateProcessW may write to the command line buffer.
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER frequency, started, shown;
    QueryPerformanceFrequency(&frequency);

    QueryPerformanceCounter(&started);
    if (!CreateProcessW(argv[1], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, argv[2],
                        &startup, &process))
        return Fail("cannot start the program", nullptr);

    WindowSearch search = {process.dwProcessId, nullptr};
    for (;;) {
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&shown);
        if (search.found != nullptr)
            break;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            return Fail("the program ended before its window showed", &process);
        if (Elapsed(started, shown, frequency) > kWindowTimeoutMs)
            return Fail("no main window (a warning box instead?)", &process);
        Sleep(1);
    }

    // Let it finish painting and settle in its message loop before reading the peak.
    WaitForInputIdle(process.hProcess, 5000);
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
        return Fail("cannot read the program's memory counters", &process);

    // The close box: the tool answers it as IDCANCEL and writes its files.
    LARGE_INTEGER closing, ended;
    QueryPerformanceCounter(&closing);
    PostMessageW(search.found, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (WaitForSingleObject(process.hProcess, kExitTimeoutMs) != WAIT_OBJECT_0)
        return Fail("the program did not end after its window was closed", &process);
    QueryPerformanceCounter(&ended);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::printf("%.3f %llu %.3f\n", Elapsed(started, shown, frequency),
                static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024),
                Elapsed(closing, ended, frequency));
    return 0;
}
