#pragma once
// The real program as a separate process, started in a game folder and driven from the
// outside as a player would: its windows are found by caption, its boxes answered.
//
//   ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
//   HWND window = program.WaitForWindow("quorvel_config");
//   ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
//   ASSERT_TRUE(program.WaitForExit());

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/WinePath.h"

// Polls `condition` every 20 ms until it holds or `timeoutMs` has passed.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 20000);

// The page (child dialog) of a main window that holds control `id`, or null.
HWND PageWith(HWND mainWindow, int id);

class ProgramRunner {
  public:
    // `arguments` follow the program's path on its command line ("/lang en"). The program
    // inherits this process's environment.
    ProgramRunner(const char* programPath, const std::filesystem::path& folder,
                  const std::wstring& arguments = L"");
    // Ends a program the test left running.
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    bool Started() const { return m_started; }

    // The program's visible top-level window captioned `caption` (Shift-JIS), or null
    // when none came in time.
    HWND WaitForWindow(const char* caption, DWORD timeoutMs = 20000) const;
    // Presses `button` of the program's box captioned `caption` once it shows and waits
    // for the box to go; false when no such box came.
    bool Answer(const char* caption, int button) const;
    bool WaitForExit(DWORD timeoutMs = 20000) const;

  private:
    bool m_started = false;
    PROCESS_INFORMATION m_process = {};
};
