#include "app/DlgMain.h"

#include <commctrl.h>

#include <chrono>
#include <cstdint>

#include <utility>

#include "app/LanguageSetting.h"
#include "app/PaintingWait.h"
#include "app/SaveTrouble.h"
#include "config/ConfigData.h"
#include "config/FieldSet.h"
#include "config/OneFile.h"
#include "config/Patience.h"
#include "config/WindowSession.h"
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

const UINT kTabCaptions[CDlgMain::kPageCount] = {IDS_TAB_DRAWING, IDS_TAB_GAME, IDS_TAB_SYSTEM,
                                                 IDS_TAB_SYSTEM2};

// Pages sit at a fixed pixel offset in the window's client area, given at 100% and
// scaled to the window's DPI.
constexpr int kPageLeft = 20;
constexpr int kPageTop = 35;

// The room around each tab's text, the tab control's own at 100%. The control keeps it in
// pixels whatever the scale, so it is given again for every DPI.
constexpr int kTabPaddingX = 6;
constexpr int kTabPaddingY = 3;

// How long a close waits for another run to let go of the game folder, or the game of
// a file, before it tells the player: a quorvel-cfg run takes a moment; a game that
// holds a file holds it until it ends. A test shortens it as it shortens every wait for
// a turn (CPatience).
constexpr std::chrono::milliseconds kCloseWait{3000};
// At log-off the system gives a window about five seconds before it ends the program.
constexpr std::chrono::milliseconds kEndSessionWait{2000};

} // namespace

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
        OnMessageEntry(WM_SYSCOMMAND, &CDlgMain::OnSysCommand),
        OnMessageEntry(WM_ENDSESSION, &CDlgMain::OnEndSession),
        OnMessageEntry(WM_MEASUREITEM, &CDlgMain::OnMeasureItem),
        OnMessageEntry(WM_DRAWITEM, &CDlgMain::OnDrawItem),
    };
    static const MessageTable table(CDialog::GetMessageTable(), entries);
    return &table;
}

void CDlgMain::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BOOL CDlgMain::OnInitDialog() {
    CDialog::OnInitDialog();
    UseIconsForDpi();

    AddLanguageMenuItem();
    CWnd* tab = GetDlgItem(IDC_TAB);
    for (int i = 0; i < kPageCount; ++i) {
        std::wstring caption = SjisToUtf16(CString::FromResource(kTabCaptions[i]).GetString());
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        tab->SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    PadTabs(CDpi::OfWindow(m_hWnd));

    CreatePages();
    MeasurePages();
    PlacePages(CDpi::OfWindow(m_hWnd));
    OnTabSelChange(nullptr, nullptr);

    // The load warnings belong to the start; a window made anew for another language
    // has nothing new to warn about.
    if (m_switchingLanguage)
        return TakeFirstFocus();
    WarnAtStart(g_windowSession.Notes());
    return TakeFirstFocus();
}

BOOL CDlgMain::TakeFirstFocus() {
    // The tab control's, where Enter and Space do nothing: a key pressed out of habit, or
    // to get past a box of the start, must not reach "全て初期設定に戻す", which throws
    // every setting away. The dialog manager must not place a focus of its own after it.
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_TAB)), TRUE);
    return FALSE;
}

namespace {

// The text about a lock file the window cannot use, by what is wrong with it; 0 where
// there is nothing to say (or, with no system folder, the load warnings say it).
UINT LockTroubleText(CWindowSession::Trouble trouble) {
    using Trouble = CWindowSession::Trouble;
    switch (trouble) {
    case Trouble::Folder:
        return IDS_LOCK_IS_FOLDER;
    case Trouble::Link:
        return IDS_LOCK_IS_LINK;
    case Trouble::Special:
        return IDS_LOCK_IS_SPECIAL;
    case Trouble::NotOurs:
        return IDS_LOCK_NOT_OURS;
    case Trouble::CannotMake:
        return IDS_LOCK_CANNOT_MAKE;
    case Trouble::Other:
        return IDS_LOCK_REFUSED;
    case Trouble::None:
    case Trouble::Busy:
    case Trouble::NoFolder:
        break;
    }
    return 0;
}

} // namespace

void CDlgMain::WarnAtStart(const CWindowSession::StartNotes& notes) {
    const CString warning = CString::FromResource(IDS_WARNING_CAPTION);
    if (SettingsFilesAreOneFile()) {
        // Alone: the failed loads are what it makes, and the box says what to do.
        MessageBox(CString::FromResource(IDS_ONE_FILE_PAIR), warning, MB_OK);
    } else {
        // A file another program held is told once, below, with what to do.
        if (g_config.ConfigLoaded == 0 && !notes.configBusy)
            MessageBox(CString::FromResource(IDS_LOAD_FAILED_CONFIG), warning, MB_OK);
        if (g_config.Config2Loaded == 0 && !notes.config2Busy)
            MessageBox(CString::FromResource(IDS_LOAD_FAILED_CONFIG2), warning, MB_OK);
        if (notes.fileBusy)
            MessageBox(CString::FromResource(IDS_START_FILE_BUSY), warning, MB_OK);
    }
    if (const UINT lockText = LockTroubleText(notes.lockTrouble))
        MessageBox(CString::FromResource(lockText), warning, MB_OK);
    if (notes.folderBusy)
        MessageBox(CString::FromResource(IDS_START_FOLDER_BUSY), warning, MB_OK);
}

void CDlgMain::AddLanguageMenuItem() {
    HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
    if (menu == nullptr)
        return;
    const std::wstring text = SjisToUtf16(CString::FromResource(IDS_MENU_ENGLISH).GetString());
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    m_languageItem.Append(menu, IDM_ENGLISH, CLanguageSetting::Current() == Language::English, text,
                          CDpi::OfWindow(m_hWnd));
}

LRESULT CDlgMain::OnMeasureItem(WPARAM, LPARAM lParam) {
    if (!m_languageItem.Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
        return Default();
    return TRUE;
}

LRESULT CDlgMain::OnDrawItem(WPARAM, LPARAM lParam) {
    if (!m_languageItem.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
        return Default();
    return TRUE;
}

void CDlgMain::PadTabs(UINT dpi) {
    CWnd* tab = GetDlgItem(IDC_TAB);
    tab->SendMessage(TCM_SETPADDING, 0,
                     MAKELPARAM(CDpi::Scale(kTabPaddingX, dpi), CDpi::Scale(kTabPaddingY, dpi)));
    // The control measures its tabs anew when it gets a font: the same one again.
    tab->SendMessage(WM_SETFONT, static_cast<WPARAM>(tab->SendMessage(WM_GETFONT)), TRUE);
}

LRESULT CDlgMain::OnSysCommand(WPARAM wParam, LPARAM) {
    if ((wParam & 0xFFF0) != IDM_ENGLISH)
        return Default();
    const Language next =
        CLanguageSetting::Current() == Language::English ? Language::Japanese : Language::English;
    if (SwitchLanguage(next))
        CLanguageSetting::Remember(next);
    return 0;
}

bool CDlgMain::SwitchLanguage(Language language) {
    // The ticks the user has not stored yet cross over through g_config: every page
    // stores them, the new pages load them, and g_config gets back the flags it had, so
    // nothing reaches it before the close that would not have without the switch.
    const std::uint32_t flags1 = g_config.flags1;
    const std::uint32_t flags2 = g_config.flags2;
    for (CCfgDialogBase* page : m_pages) {
        if (page != nullptr)
            page->StoreSettings();
    }
    const int selected = static_cast<int>(SendDlgItemMessage(IDC_TAB, TCM_GETCURSEL));
    DestroyPages();

    const Language previous = CLanguageSetting::Current();
    CLanguageSetting::Apply(language);
    m_switchingLanguage = true;
    const bool made = RecreateWindow() != FALSE;
    m_switchingLanguage = false;
    if (!made) {
        // No window in the new language: the old one is kept and gets its pages again.
        CLanguageSetting::Apply(previous);
        CreatePages();
        MeasurePages();
        PlacePages(CDpi::OfWindow(m_hWnd));
    }
    g_config.flags1 = flags1;
    g_config.flags2 = flags2;
    SendDlgItemMessage(IDC_TAB, TCM_SETCURSEL, static_cast<WPARAM>(selected));
    OnTabSelChange(nullptr, nullptr);
    return made;
}

void CDlgMain::DestroyPages() {
    for (CCfgDialogBase*& page : m_pages) {
        if (page == nullptr)
            continue;
        page->DestroyWindow();
        delete page;
        page = nullptr;
    }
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
        const int width =
            MulDiv(m_pageSizes[i].cx, static_cast<int>(dpi), static_cast<int>(m_pageSizeDpi));
        const int height =
            MulDiv(m_pageSizes[i].cy, static_cast<int>(dpi), static_cast<int>(m_pageSizeDpi));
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
    PadTabs(LOWORD(wParam));
    m_languageItem.UseDpi(LOWORD(wParam));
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

namespace {
// +1 for a key that turns to the next page, -1 for one that turns back, 0 for any other.
int PageStep(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || (::GetKeyState(VK_CONTROL) & 0x8000) == 0)
        return 0;
    switch (msg.wParam) {
    case VK_TAB:
        return (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ? -1 : +1;
    case VK_NEXT:
        return +1;
    case VK_PRIOR:
        return -1;
    default:
        return 0;
    }
}

bool IsDroppedList(HWND window) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    return ::lstrcmpiW(name, L"ComboBox") == 0 && ::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0);
}
} // namespace

BOOL CDlgMain::PreTranslateMessage(MSG* msg) {
    // The modal loop offers a window's keys to its owner too: the input windows keep
    // theirs. An open list takes every key, as it does anywhere.
    const bool ours = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
    const int step = ours ? PageStep(*msg) : 0;
    if (step == 0 || IsDroppedList(msg->hwnd))
        return CDialog::PreTranslateMessage(msg);
    TurnPage(step);
    return TRUE;
}

void CDlgMain::TurnPage(int step) {
    HWND tab = ::GetDlgItem(m_hWnd, IDC_TAB);
    const int count = static_cast<int>(::SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    const int current = static_cast<int>(::SendMessageW(tab, TCM_GETCURSEL, 0, 0));
    if (count <= 0)
        return;
    const int next = ((current < 0 ? 0 : current) + step + count) % count;
    // As for a click: the window is asked, may refuse, and is told once the tab moved.
    NMHDR header = {tab, static_cast<UINT_PTR>(IDC_TAB), static_cast<UINT>(TCN_SELCHANGING)};
    if (SendMessage(WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&header)) != 0)
        return;
    // A focus inside the page that goes would stay on a hidden control: it goes with
    // the page, to the new one's first control.
    HWND focus = ::GetFocus();
    HWND oldPage = current >= 0 && current < kPageCount && m_pages[current] != nullptr
                       ? m_pages[current]->GetSafeHwnd()
                       : nullptr;
    const bool focusInPage = oldPage != nullptr && focus != nullptr && ::IsChild(oldPage, focus);
    ::SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
    header.code = static_cast<UINT>(TCN_SELCHANGE);
    SendMessage(WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&header));
    if (!focusInPage)
        return;
    HWND newPage =
        next < kPageCount && m_pages[next] != nullptr ? m_pages[next]->GetSafeHwnd() : nullptr;
    HWND first = newPage != nullptr ? ::GetNextDlgTabItem(newPage, nullptr, FALSE) : nullptr;
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first != nullptr ? first : tab), TRUE);
}

void CDlgMain::OnResetAll() {
    // The player asked for every default: each field is theirs now, whatever another run
    // writes before the close.
    g_windowSession.Act(CFieldSet::Everything());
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
    // A close request that comes while this one waits (the wait pumps messages) or
    // asks is the same request.
    if (m_closing)
        return;
    m_closing = true;
    for (CCfgDialogBase* page : m_pages) {
        if (page != nullptr)
            page->StoreSettings();
    }
    // Under the game folder's lock, both files are read again and the player's
    // changes applied onto them; both are opened before either is written, so a
    // file the game holds open leaves the pair as it was, never half new. A wait for
    // another run or program keeps the window painting. After a clean save the lock
    // stays held until the program ends; after a failed one it is already let go,
    // so no box below holds it.
    CWindowSession::CloseResult closed;
    {
        CPaintingWait wait(m_hWnd, CPatience::Shortened(kCloseWait));
        closed = g_windowSession.SaveOnClose([&wait] { return wait.WaitAMoment(); });
    }
    const bool leave = closed.saved.written || ConfirmCloseWithoutSaving(TellWhyNotSaved(closed));
    m_closing = false;
    if (leave)
        CDialog::OnCancel();
}

// Log-off or shut-down: the program is about to be ended without a close, so what the
// player did is saved now as a close saves it, with no box (nobody is there to answer
// it), and the window ends.
LRESULT CDlgMain::OnEndSession(WPARAM ending, LPARAM) {
    if (!ending || m_closing)
        return 0;
    m_closing = true;
    for (CCfgDialogBase* page : m_pages) {
        if (page != nullptr)
            page->StoreSettings();
    }
    {
        CPaintingWait wait(m_hWnd, CPatience::Shortened(kEndSessionWait));
        g_windowSession.SaveOnClose([&wait] { return wait.WaitAMoment(); });
    }
    CDialog::OnCancel();
    return 0;
}

UINT CDlgMain::TellWhyNotSaved(const CWindowSession::CloseResult& closed) {
    const CString error = CString::FromResource(IDS_ERROR_CAPTION);
    if (closed.folderBusy) {
        MessageBox(CString::FromResource(IDS_CLOSE_FOLDER_BUSY), error, MB_OK);
        return IDS_CLOSE_QUESTION_BUSY;
    }
    if (const UINT lockText = LockTroubleText(closed.lockTrouble)) {
        MessageBox(CString::FromResource(lockText), error, MB_OK);
        return IDS_CLOSE_QUESTION_FIX;
    }
    if (closed.saved.oneFile) {
        MessageBox(CString::FromResource(IDS_ONE_FILE_PAIR), error, MB_OK);
        return IDS_CLOSE_QUESTION_FIX;
    }
    // Closing the game is the advice for a file it holds, or when no cause is known;
    // any other cause (a full disk, a file-size limit) is to be put right first.
    UINT question = closed.saved.heldOpen ? IDS_CLOSE_QUESTION : IDS_CLOSE_QUESTION_FIX;
    if (closed.saved.configFailed && ShowSaveFailure(IDS_SAVE_FAILED_CONFIG, "config.dat",
                                                     closed.saved.configWhy) == IDS_CLOSE_QUESTION)
        question = IDS_CLOSE_QUESTION;
    if (closed.saved.config2Failed &&
        ShowSaveFailure(IDS_SAVE_FAILED_CONFIG2, "config2.dat", closed.saved.config2Why) ==
            IDS_CLOSE_QUESTION)
        question = IDS_CLOSE_QUESTION;
    return question;
}

UINT CDlgMain::ShowSaveFailure(UINT textId, const char* name, const std::string& why) {
    CString text = CString::FromResource(textId);
    // The file and its folder as they are now tell best who holds the file or what
    // forbids writing it; a file that is not there they can only guess about, and then
    // the save's own words (a full disk, a file-size limit) say more.
    UINT trouble = CSaveTrouble::Of(name);
    if (trouble == IDS_WHY_FOLDER_NOT_WRITABLE && !why.empty())
        trouble = 0;
    if (trouble != 0) {
        text += "\n";
        text += CString::FromResource(trouble);
    } else if (!why.empty()) {
        // As quorvel-cfg gives it: the system's words in brackets under the line.
        text += "\n(";
        text += why.c_str();
        text += ")";
    }
    MessageBox(text, CString::FromResource(IDS_ERROR_CAPTION), MB_OK);
    if (trouble == IDS_WHY_HELD || (trouble == 0 && why.empty()))
        return IDS_CLOSE_QUESTION;
    return IDS_CLOSE_QUESTION_FIX;
}

bool CDlgMain::ConfirmCloseWithoutSaving(UINT questionId) {
    const int answer = MessageBox(CString::FromResource(questionId),
                                  CString::FromResource(IDS_CLOSE_QUESTION_CAPTION),
                                  MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    return answer == IDYES;
}

BOOL CDlgMain::DestroyWindow() {
    DestroyPages();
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
