#pragma once
// ModalDriver: drives modal loops from the inside, as a person would, without a person.
//
// A test that calls DoModal (or a handler that opens a message box) is blocked in a
// message loop until the window closes. The driver runs a script of steps on a thread
// timer while that loop pumps: one step per tick (about every 10 ms), in the loop that is
// pumping at that moment.
//
//   ModalDriver driver;
//   driver.WaitFor("dialog shown", [&] { return dlg.m_hWnd && IsWindowVisible(dlg.m_hWnd); })
//       .Do("press Escape", [&] { PostKey(GetFocus(), VK_ESCAPE); })
//       .WaitFor("dialog gone", [&] { return dlg.m_hWnd == nullptr; });
//   driver.Start();
//   const INT_PTR result = dlg.DoModal();
//   EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
//
// - Do(what, action): runs once. An action may block in a nested modal loop (clicking a
//   button that opens another dialog, SendMessage of a command that shows a box): the
//   script goes on from inside that nested loop, because a step counts as done when it
//   starts.
// - WaitFor(what, condition): polled on every tick until true.
// - Each step has the step timeout (10 s unless given) to complete. When it runs out the
//   driver records which step failed and posts WM_QUIT: every DoModal loop (and the
//   system's MessageBox loop) ends on it, so the test returns and reports instead of
//   hanging. The destructor (or Stop) removes the timer and that WM_QUIT.
// - Steps only run while some loop pumps messages: in plain test code nothing happens.
// - One driver runs at a time per thread.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class ModalDriver {
  public:
    explicit ModalDriver(DWORD stepTimeoutMs = 10000);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    ModalDriver& Do(std::string what, std::function<void()> action);
    ModalDriver& WaitFor(std::string what, std::function<bool()> condition);

    void Start();
    void Stop();

    // Every step ran (its condition held or its action started) and none timed out.
    bool Succeeded() const { return m_failure.empty() && m_next == m_steps.size(); }
    // Why not: the step that timed out, or the first step never reached and why the
    // latest DoModal ended without EndDialog when it did.
    std::string Failure() const;

  private:
    struct Step {
        std::string what;
        std::function<void()> action;    // Do
        std::function<bool()> condition; // WaitFor
    };
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();

    std::vector<Step> m_steps;
    size_t m_next = 0;
    DWORD m_stepTimeoutMs;
    ULONGLONG m_stepStart = 0;
    UINT_PTR m_timer = 0;
    bool m_postedQuit = false;
    std::string m_failure;
};
