#pragma once
// Input-to-player assignment: which of the six players each of the eight inputs
// (keyboard 1, keyboard 2, pads 1 to 6) controls. Edits a working copy of PlayerAssign,
// which every way of closing commits to g_config.
//
// While the window is active it reads the keyboard and the pads about 30 times a second:
// an input's label lights while a key of its set of eight, or any button of its pad, is
// down, so a player with several pads sees which one is which. The keys of both sets are
// being tried and do not reach the window (CTriedKeys).

#include <cstddef>
#include <utility>

#include "config/ConfigData.h"
#include "input/InputLiveCheck.h"
#include "input/LitLabels.h"
#include "input/LiveCheckTimer.h"
#include "input/SystemPads.h"
#include "input/TriedKeys.h"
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

    BOOL PreTranslateMessage(MSG* msg) override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Escape, the close box and the OK command all commit through OnOK.
    void OnCancel() override;

    const MessageTable* GetMessageTable() const override;

  private:
    template <std::size_t... Input>
    static const MessageTable* BuildMessageTable(const MessageTable* base,
                                                 std::index_sequence<Input...>);
    // The player chose in the list of input `Input`.
    template <std::size_t Input> void OnPlayerChange();

    // The labels of pads 4 to 6 at the height of pads 1 to 3 beside them.
    void LineUpLabels();
    // The line below the lists that tells how to try the live check; the window grows to
    // hold it.
    void AddHint();
    // Below the lowest control, across the window; the client height that holds it.
    LONG PlaceHint();
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    void ReadInputs(bool inFront);

    CInputLiveCheck m_live{g_config.KeyAssign};
    CLitLabels m_litLabels;
    CTriedKeys m_triedKeys{g_config.KeyAssign};
    CSystemPads m_pads;
    CLiveCheckTimer m_liveCheck{[this] { m_pads.LookAgain(); },
                                [this](bool inFront) { ReadInputs(inFront); }};
};
