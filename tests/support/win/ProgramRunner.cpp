/*
 * Starts the program under test as a child process and watches it from outside by polling.
 * WaitUntil is the shared polling loop. WaitForWindow runs it with an EnumWindows search that
 * matches the process id, visibility and exact caption. Answer builds on WaitForWindow: it posts a
 * button command to the box and waits until the box is destroyed. The destructor terminates a
 * process that is still running and closes both handles.
 */
#include "tests/support/win/ProgramRunner.h"

#include "tests/support/win/WinTestUtil.h"
#include "ui/TextCodec.h"

namespace {

struct Search {
    DWORD pid;
    std::wstring caption;
    HWND found;
};

// Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid == search->pid && ::IsWindowVisible(hWnd) && WindowTextUtf16(hWnd) == search->caption) {
        search->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    // The condition is tried before the deadline is checked, so it runs at least once even with a
    // zero timeout.
    const ULONGLONG until = ::GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (::GetTickCount64() > until)
            return false;
        ::Sleep(20);
    }
    return true;
}

HWND PageWith(HWND mainWindow, int id) {
    // Walks the main window's direct dialog-class children in order; the first page holding a
    // control with this id wins.
    for (HWND page = ::FindWindowExW(mainWindow, nullptr, L"#32770", nullptr); page != nullptr;
         page = ::FindWindowExW(mainWindow, page, L"#32770", nullptr)) {
        if (::GetDlgItem(page, id) != nullptr)
            return page;
    }
    return nullptr;
}

ProgramRunner::ProgramRunner(const char* programPath, const std::filesystem::path& folder,
                             const std::wstring& arguments) {
    // The path is quoted so that spaces in it stay one argument; the command is kept in a
    // non-const string because CreateProcessW may write into it.
    std::wstring command = L"\"" + WineVisiblePath(programPath) + L"\"";
    if (!arguments.empty())
        command += L" " + arguments;
    const std::wstring directory = WineVisiblePath(folder.string());
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // FALSE means no handles are inherited; the game folder becomes the working directory.
    m_started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 directory.c_str(), &startup, &m_process) != FALSE;
}

ProgramRunner::~ProgramRunner() {
    if (!m_started)
        return;
    // A zero wait only tests whether the process is still running.
    if (::WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
        ::TerminateProcess(m_process.hProcess, 1);
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
}

HWND ProgramRunner::WaitForWindow(const char* caption, DWORD timeoutMs) const {
    Search search{m_process.dwProcessId, SjisToUtf16(caption), nullptr};
    WaitUntil(
        [&] {
            ::EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

bool ProgramRunner::Answer(const char* caption, int button) const {
    HWND box = WaitForWindow(caption);
    if (box == nullptr)
        return false;
    ::PostMessageW(box, WM_COMMAND, button, 0);
    // The button id is posted as the command with no control handle. Success means only that the
    // box window is gone within the default 20 s.
    return WaitUntil([box] { return !::IsWindow(box); });
}

bool ProgramRunner::WaitForExit(DWORD timeoutMs) const {
    return ::WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}
