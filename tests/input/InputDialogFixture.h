#pragma once
// Shared by the input dialog tests: a fixture with a throw-away game folder and a driver,
// list box helpers, and the ways a person closes a dialog.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/GameDir.h"
#include "tests/support/win/ModalDriver.h"
#include "ui/Dialog.h"

// The ways of closing a dialog. Real keys need the foreground, which the steps wait for.
enum class ClosePath { EnterKey, OkCommand, EscapeKey, CloseBox, CloseMessage, AltF4 };

class InputDialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Closes `dlg` by `close` after the steps already given, runs it, and checks that the
    // script ran to its end.
    INT_PTR RunClosedBy(CDialog& dlg, ClosePath close);

    GameDir m_dir;
    ModalDriver m_driver;
};

bool Shown(HWND hWnd);

// A drop-down list's items and selection, texts in Shift-JIS.
std::vector<std::string> ListItems(HWND dialog, int id);
int ListSelection(HWND dialog, int id);
// The selected item's text, empty when nothing is selected.
std::string ListText(HWND dialog, int id);
// What the list does when the user picks item `index`: select it, tell the dialog.
void Choose(HWND dialog, int id, int index);

// The static text `label` (Shift-JIS) as the window draws it now: lit (in inverse video,
// the text colour as its ground, as the live checks show an input in use) or not. Read from the
// label's pixels, so a lit label is one that the player sees lit.
bool IsLit(HWND dialog, const char* label);
// The labels of `labels` that are lit, in their order.
std::vector<std::string> LitLabels(HWND dialog, const std::vector<std::string>& labels);
// The text of control `id` while it shows, Shift-JIS; empty while it is hidden.
std::string ShownText(HWND dialog, int id);

struct ClosePathCase {
    const char* name; // a test name
    ClosePath path;
};
// Test output names the case rather than dumping its bytes.
inline void PrintTo(const ClosePathCase& c, std::ostream* os) {
    *os << c.name;
}
// Dialogs whose focus sits in a drop-down list: all but Alt+F4. Wine's list takes Alt+F4 as
// its own F4 (open the list) and the dialog never sees it; the close box's SC_CLOSE, which is
// what Alt+F4 becomes in a dialog, stands for it there.
extern const ClosePathCase kListDialogClosePaths[5];
// The key window: all but Enter. Every control there is a push button, and Enter clicks
// the one that has the focus.
extern const ClosePathCase kKeyWindowClosePaths[5];
// Steps that close `*dialog` (read when the steps run) by `path`; add them last. Should the
// dialog still be open 10 s after the close, a WM_QUIT ends the loop (DoModal then returns
// -1) instead of leaving the test hanging with no step left to time out.
void AddCloseSteps(ModalDriver& driver, const HWND* dialog, ClosePath path);
void StopCloseWatch();

// Ways of leaving the key capture window without a key, by a person.
struct CaptureCloseCase {
    const char* name; // a test name
    std::function<void(HWND capture)> close;
};
inline void PrintTo(const CaptureCloseCase& c, std::ostream* os) {
    *os << c.name;
}
// Escape, the close box, WM_CLOSE and Alt+F4.
std::vector<CaptureCloseCase> CaptureCloseCases();
