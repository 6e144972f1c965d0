#pragma once
// MessageBoxWatcher: sees every message box that this thread opens (a WH_CBT hook),
// records what it showed and answers it by pressing one of its buttons.
//
//   MessageBoxWatcher boxes;               // answers each box with IDOK
//   dlg.DoModal();                         // ... code that shows boxes ...
//   ASSERT_EQ(boxes.Boxes().size(), 1u);
//   EXPECT_EQ(boxes.Boxes()[0].caption, "警告");   // Shift-JIS, as the program's literals
//
// A box is any "#32770" dialog window that is not one of our own CDialog objects. The
// record is taken when the box is first activated, after its texts are in place; the
// answer is posted then, so the box closes as soon as its own loop runs. With answer 0
// the box stays open (OpenBox() gives it; Press() closes it later, e.g. from a
// ModalDriver step) so a test can look at the world while it is up.
// One watcher at a time per thread.

#include <windows.h>

#include <string>
#include <vector>

struct MessageBoxRecord {
    std::string caption;      // Shift-JIS
    std::string text;         // Shift-JIS
    HWND owner;               // the window the box belongs to (null: none)
    std::vector<int> buttons; // ids of its push buttons, e.g. {IDOK}
    bool hasIcon;             // shows an icon (MB_ICONxxx)
};

class MessageBoxWatcher {
  public:
    explicit MessageBoxWatcher(int answer = IDOK);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    const std::vector<MessageBoxRecord>& Boxes() const { return m_boxes; }
    void SetAnswer(int buttonId) { m_answer = buttonId; }
    // The box that is open right now, if any.
    HWND OpenBox() const { return m_open; }
    static void Press(HWND box, int buttonId);

  private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);
    void OnActivate(HWND hWnd);

    int m_answer;
    HHOOK m_hook;
    HWND m_open = nullptr;
    std::vector<HWND> m_seen;
    std::vector<MessageBoxRecord> m_boxes;
};
