#pragma once
// System (2): log output and its three levels; the screenshot format, kept in a hidden
// list so that a load and a store carry it.

#include "pages/FlagPage.h"

class CDlgOther : public CFlagPage {
    DECLARE_DYNAMIC(CDlgOther)

  public:
    explicit CDlgOther(CWnd* parent = nullptr);

    void LoadSettings() override;
    void StoreSettings() override;

  protected:
    BOOL OnInitDialog() override;
    const MessageTable* GetMessageTable() const override;

  private:
    void OnLogOutputClicked();
    void OnScreenshotFormatChosen();
    // The level boxes only mean something while logging is on; they keep their marks.
    void EnableLogLevels(int logOutput);

    int m_screenshotFormat = 0;
};
