#pragma once
// Input-to-player assignment: which of the six players each of the eight inputs
// (keyboard 1, keyboard 2, pads 1 to 6) controls. Edits a working copy of PlayerAssign,
// which every way of closing commits to g_config.

#include "config/ConfigData.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"

class CDlgInputAssign : public CDialog {
    DECLARE_DYNAMIC(CDlgInputAssign)
  public:
    static constexpr int kInputCount = CConfigData::kPlayerCount;
    static constexpr int kPlayerChoices = 6;

    explicit CDlgInputAssign(CWnd* parent);

    // In PlayerAssign's layout: keyboard 1, keyboard 2, pads 1 to 6; player 0 to 5.
    int m_players[kInputCount] = {};
    // Selection i of list 1054 + i (-1: none) stands for entry i.
    int m_selections[kInputCount] = {};

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Escape, the close box and the OK command all commit through OnOK.
    void OnCancel() override;

    const MessageTable* GetMessageTable() const override;
};
