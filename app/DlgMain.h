#pragma once
// The main settings window: a tab control over the four pages and the reset button.
// Warns about settings files that failed to load. On close it stores every page and
// saves the player's changes onto both files as they are then; when that cannot be done
// it says why per file and asks whether to close without saving.

#include <string>

#include "config/WindowSession.h"
#include "language/Language.h"
#include "ui/Dialog.h"
#include "ui/IconHandle.h"
#include "ui/MenuItemText.h"

class CCfgDialogBase;

class CDlgMain : public CDialog {
  public:
    static constexpr int kPageCount = 4;

    explicit CDlgMain(CWnd* parent = nullptr);

    BOOL DestroyWindow() override;

    // Where a minimised window draws its icon along one axis: centred, the odd pixel
    // to the far side, truncating toward zero as the window system's own code does.
    static int IconOffset(int clientExtent, int iconExtent);

    // Ctrl+Tab and Ctrl+PgDn turn to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the
    // one before, round the ends, wherever the focus is in the window, pages included.
    BOOL PreTranslateMessage(MSG* msg) override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    const MessageTable* GetMessageTable() const override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnTabSelChange(NMHDR* header, LRESULT* result);
    void OnOkCommand();
    void OnResetAll();
    // The window moved to a display of another scale: its suggested rectangle, the
    // pages and the icons for the new DPI.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // The system menu's "English (英語)" switches the language; every other command
    // gets the default processing.
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndSession(WPARAM ending, LPARAM why);
    // The language item drawn by us where the menu's font lacks its Japanese.
    LRESULT OnMeasureItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
    // The window and its four pages anew in `language`, each page showing what the old
    // one showed, the same tab selected. False when no window could be made in that
    // language: the old one stays, in its language.
    bool SwitchLanguage(Language language);

    HICON m_hIcon;
    CCfgDialogBase* m_pages[kPageCount];
    // Each page's size at m_pageSizeDpi, taken once when the pages are made; every
    // placement scales it to the DPI of the moment.
    SIZE m_pageSizes[kPageCount] = {};
    UINT m_pageSizeDpi = 96;
    // m_hIcon drawn at the sizes of a DPI other than 100%; empty at 100%, where m_hIcon
    // itself is the right size.
    CIconHandle m_dpiBigIcon;
    CIconHandle m_dpiSmallIcon;
    bool m_switchingLanguage = false;
    CMenuItemText m_languageItem;

  private:
    void CreatePages();
    void MeasurePages();
    // Every page at the page offset and its own size, in pixels of `dpi`.
    void PlacePages(UINT dpi);
    void DestroyPages();
    // The system menu's check item for English, checked while English is in use.
    void AddLanguageMenuItem();
    void UseIconsForDpi();
    // The tab control's padding, scaled to `dpi`.
    void PadTabs(UINT dpi);
    // Turns `step` pages on (-1: back), the way a click on a tab does.
    void TurnPage(int step);
    // The user decides after a failed write: close anyway, or keep every edit and try
    // again later; `questionId` is the question with the advice that fits the cause.
    bool ConfirmCloseWithoutSaving(UINT questionId);
    // The start-up's boxes: one per cause of what is shown not being what is on disk,
    // or of a close that will not be able to save.
    void WarnAtStart(const CWindowSession::StartNotes& notes);
    // The close's boxes for a save that wrote nothing: one per cause; returns the
    // question that fits them.
    UINT TellWhyNotSaved(const CWindowSession::CloseResult& closed);
    // Gives the first focus to the tab control; OnInitDialog's result after it.
    BOOL TakeFirstFocus();
    // A file's error box: its own text and, under it, why the save failed (`why`: the
    // save's own words, empty when it had none); returns the question that fits the
    // cause.
    UINT ShowSaveFailure(UINT textId, const char* name, const std::string& why);

    bool m_closing = false; // a close is under way (its wait pumps messages)
};
