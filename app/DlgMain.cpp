#include "app/DlgMain.h"

#include <commctrl.h>

#include <utility>

#include "config/ConfigData.h"
#include "pages/DlgOther.h"
#include "pages/DlgPage1.h"
#include "pages/DlgPage2.h"
#include "pages/DlgPage3.h"
#include "res/resource.h"
#include "ui/DataExchange.h"
#include "ui/Dpi.h"
#include "ui/PaintDC.h"
#include "ui/TextCodec.h"
#include "ui/WinApp.h"

namespace {

const char* const kTabCaptions[CDlgMain::kPageCount] = {
    "描画設定", "ゲーム設定", "システム設定", "システム設定(2)"};

// Pages sit at a fixed pixel offset in the window's client area, given at 100% and
// scaled to the window's DPI.
constexpr int kPageLeft = 20;
constexpr int kPageTop = 35;

const char kWarningCaption[] = "警告";
const char kErrorCaption[] = "えらー";

}  // namespace

CDlgMain::CDlgMain(CWnd* parent)
    : CDialog(IDD_MAIN, parent), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)), m_pages{} {}

const MessageTable* CDlgMain::GetMessageTable() const {
    static const MessageEntry entries[] = {
        OnMessageEntry(WM_PAINT, &CDlgMain::OnPaint),
        OnMessageEntry(WM_QUERYDRAGICON, &CDlgMain::OnQueryDragIcon),
        OnNotifyEntry(TCN_SELCHANGE, IDC_TAB, &CDlgMain::OnTabSelChange),
        OnMessageEntry(WM_DESTROY, &CDlgMain::OnDestroy),
        OnCommandEntry(IDOK, &CDlgMain::OnOkCommand),
        OnMessageEntry(WM_KEYDOWN, &CDlgMain::OnKeyDown),
        OnControlEntry(BN_CLICKED, IDC_RESET_ALL, &CDlgMain::OnResetAll),
        OnMessageEntry(WM_DPICHANGED, &CDlgMain::OnDpiChanged),
    };
    static const MessageTable table(CDialog::GetMessageTable(), entries);
    return &table;
}

void CDlgMain::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CDlgMain::OnInitDialog() {
    CDialog::OnInitDialog();
    UseIconsForDpi();

    CWnd* tab = GetDlgItem(IDC_TAB);
    for (int i = 0; i < kPageCount; ++i) {
        std::wstring caption = SjisToUtf16(kTabCaptions[i]);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        tab->SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }

    CreatePages();
    MeasurePages();
    PlacePages(CDpi::OfWindow(m_hWnd));
    OnTabSelChange(nullptr, nullptr);

    if (g_config.ConfigLoaded == 0)
        MessageBox("system/config.dat の読み込みに失敗しました", kWarningCaption, MB_OK);
    if (g_config.Config2Loaded == 0)
        MessageBox("system/config2.dat の読み込みに失敗しました", kWarningCaption, MB_OK);
    return TRUE;
}

void CDlgMain::CreatePages() {
    const UINT templates[kPageCount] = {IDD_PAGE1, IDD_PAGE2, IDD_PAGE3, IDD_OTHER};
    m_pages[0] = new CDlgPage1(nullptr);
    m_pages[1] = new CDlgPage2(nullptr);
    m_pages[2] = new CDlgPage3(nullptr);
    m_pages[3] = new CDlgOther(nullptr);
    for (int i = 0; i < kPageCount; ++i) {
        if (!m_pages[i]->Create(templates[i], this))
            continue;
        // The pages join the main window's keyboard interface: Tab walks from the
        // shown page to the reset button and back, and Enter and Escape inside a page
        // act on the main window instead of ending the page's own dialog.
        HWND hPage = m_pages[i]->GetSafeHwnd();
        SetWindowLongPtrW(hPage, GWL_EXSTYLE,
                          GetWindowLongPtrW(hPage, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    }
}

void CDlgMain::MeasurePages() {
    // A page's outer size becomes what its client area measures now. Measured once: the
    // pages have a border, so measuring again after a move would take it off once more.
    m_pageSizeDpi = CDpi::OfWindow(m_hWnd);
    for (int i = 0; i < kPageCount; ++i) {
        RECT client = {};
        if (m_pages[i] != nullptr)
            m_pages[i]->GetClientRect(&client);
        m_pageSizes[i] = {client.right - client.left, client.bottom - client.top};
    }
}

void CDlgMain::PlacePages(UINT dpi) {
    const int left = CDpi::Scale(kPageLeft, dpi);
    const int top = CDpi::Scale(kPageTop, dpi);
    for (int i = 0; i < kPageCount; ++i) {
        if (m_pages[i] == nullptr)
            continue;
        const int width = MulDiv(m_pageSizes[i].cx, static_cast<int>(dpi),
                                 static_cast<int>(m_pageSizeDpi));
        const int height = MulDiv(m_pageSizes[i].cy, static_cast<int>(dpi),
                                  static_cast<int>(m_pageSizeDpi));
        m_pages[i]->MoveWindow(left, top, width, height, FALSE);
    }
}

void CDlgMain::UseIconsForDpi() {
    const UINT dpi = CDpi::OfWindow(m_hWnd);
    // At 100% the resource icon, loaded at the standard size, is both icons as ever (the
    // caption shrinks it).
    if (dpi == CDpi::kBase) {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
        m_dpiBigIcon = CIconHandle();
        m_dpiSmallIcon = CIconHandle();
        return;
    }
    // The one 32x32 image, stretched once by the system to the sizes the caption, the
    // task switcher and the minimised window use at this DPI.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    CIconHandle bigIcon =
        CIconHandle::Load(instance, IDR_MAINFRAME, CDpi::SystemMetric(SM_CXICON, dpi),
                          CDpi::SystemMetric(SM_CYICON, dpi));
    CIconHandle smallIcon =
        CIconHandle::Load(instance, IDR_MAINFRAME, CDpi::SystemMetric(SM_CXSMICON, dpi),
                          CDpi::SystemMetric(SM_CYSMICON, dpi));
    SetIcon(bigIcon ? bigIcon.Get() : m_hIcon, TRUE);
    SetIcon(smallIcon ? smallIcon.Get() : m_hIcon, FALSE);
    m_dpiBigIcon = std::move(bigIcon);
    m_dpiSmallIcon = std::move(smallIcon);
}

LRESULT CDlgMain::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    // The dialog manager's own handling first: under per-monitor v2 it re-creates the
    // dialog fonts and rescales the controls placed in dialog units.
    Default();
    CDpi::TakeSuggestedRect(m_hWnd, lParam);
    // The message carries the new DPI; the window may not report it yet while the
    // message is being handled.
    PlacePages(LOWORD(wParam));
    UseIconsForDpi();
    return 0;
}

void CDlgMain::OnTabSelChange(NMHDR*, LRESULT* result) {
    if (result != nullptr)
        *result = 0;
    const int selected = static_cast<int>(SendDlgItemMessage(IDC_TAB, TCM_GETCURSEL));
    for (int i = 0; i < kPageCount; ++i) {
        if (m_pages[i] != nullptr)
            m_pages[i]->ShowWindow(i == selected ? SW_SHOW : SW_HIDE);
    }
}

void CDlgMain::OnResetAll() {
    g_config.SetDefaultFlags();
    g_config.SetDefaultPlayers();
    g_config.SetDefaultKeys();
    g_config.SetDefaultPads();
    for (CCfgDialogBase* page : m_pages) {
        if (page != nullptr)
            page->LoadSettings();
    }
}

// Enter outside a push button: the window stays open and stores nothing.
void CDlgMain::OnOkCommand() {}

void CDlgMain::OnCancel() {
    for (CCfgDialogBase* page : m_pages) {
        if (page != nullptr)
            page->StoreSettings();
    }
    const bool configSaved = g_config.SaveConfig() != 0;
    if (!configSaved)
        MessageBox("ファイル、system/config.dat の保存に失敗しました", kErrorCaption, MB_OK);
    const bool config2Saved = g_config.SaveConfig2() != 0;
    if (!config2Saved)
        MessageBox("ファイル、system/config2.dat の保存に失敗しました", kErrorCaption, MB_OK);

    if ((configSaved && config2Saved) || ConfirmCloseWithoutSaving())
        CDialog::OnCancel();
}

bool CDlgMain::ConfirmCloseWithoutSaving() {
    const int answer = MessageBox(
        "設定を保存できませんでした。\n"
        "保存せずに終了しますか？\n\n"
        "「いいえ」を選ぶと、変更した設定はそのまま残ります。"
        "ゲームを終了するなどしてから、もう一度閉じてください。",
        "確認", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    return answer == IDYES;
}

BOOL CDlgMain::DestroyWindow() {
    for (CCfgDialogBase*& page : m_pages) {
        if (page == nullptr)
            continue;
        page->DestroyWindow();
        delete page;
        page = nullptr;
    }
    return CWnd::DestroyWindow();
}

int CDlgMain::IconOffset(int clientExtent, int iconExtent) {
    return (clientExtent - iconExtent + 1) / 2;
}

void CDlgMain::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    RECT client;
    GetClientRect(&client);
    if (!m_dpiBigIcon) {
        const int x = IconOffset(client.right - client.left, GetSystemMetrics(SM_CXICON));
        const int y = IconOffset(client.bottom - client.top, GetSystemMetrics(SM_CYICON));
        dc.DrawIcon(x, y, m_hIcon);
        return;
    }
    const UINT dpi = CDpi::OfWindow(m_hWnd);
    const int width = CDpi::SystemMetric(SM_CXICON, dpi);
    const int height = CDpi::SystemMetric(SM_CYICON, dpi);
    DrawIconEx(dc.m_hDC, IconOffset(client.right - client.left, width),
               IconOffset(client.bottom - client.top, height), m_dpiBigIcon.Get(), width, height, 0,
               nullptr, DI_NORMAL);
}

HCURSOR CDlgMain::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_dpiBigIcon ? m_dpiBigIcon.Get() : m_hIcon);
}
