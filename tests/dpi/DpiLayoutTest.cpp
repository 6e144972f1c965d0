// Every window of the program at the display scale this run is made for (the runner gives
// a private Wine prefix its LogPixels and says which in QV_TEST_DPI; CMake runs this
// program once for each of the scales in tests/dpi/CMakeLists.txt). Every window is looked
// at in Japanese and in English. For each window:
// no two controls overlap (but a group box or the tab control and what lies inside it),
// every control lies inside its dialog's client area, the shown page lies in the tab
// control's display area below its row of tabs, every control's text fits the width the
// control shows it in (the key window's clash marks too, after their labels' texts), and
// what the program places in pixels sits at its 100% pixels
// scaled to the DPI, and what stands beside its label stays on the label's row after it at
// every scale. The findings are compared with the table of known exceptions below,
// both ways: an unlisted finding fails, and so does a listed one that no longer happens.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DlgMain.h"
#include "config/WindowSession.h"
#include "app/LanguageSetting.h"
#include "input/DlgInputAssign.h"
#include "input/DlgKBKeyGet.h"
#include "input/DlgKeyConfig.h"
#include "input/DlgPadConfig.h"
#include "keys/KeyCode2Str.h"
#include "pages/CfgDialogBase.h"
#include "res/resource.h"
#include "tests/support/GameDir.h"
#include "tests/support/win/MessageBoxWatcher.h"
#include "tests/support/win/ModalDriver.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/Dpi.h"
#include "ui/FontDC.h"

namespace {

enum class Check {
    Overlap,
    OutsideClient,
    PageOffTabArea,
    TextTooWide,
    PixelPlace,
    NotBeside,
    MarkTooWide
};

const char* Name(Check check) {
    switch (check) {
    case Check::Overlap:
        return "overlap";
    case Check::OutsideClient:
        return "outside client area";
    case Check::PageOffTabArea:
        return "page off the tab display area";
    case Check::TextTooWide:
        return "text too wide";
    case Check::PixelPlace:
        return "pixel place";
    case Check::NotBeside:
        return "not beside its label";
    case Check::MarkTooWide:
        return "clash mark beyond its label";
    }
    return "?";
}

// Controls are named by id, or by their text where the template gives them none.
struct Finding {
    Check check;
    std::wstring control;
    std::wstring other; // the second of an overlapping pair
    std::string detail;
};

constexpr int kShownPage = -2; // not a control id: -1 is the template's "no id"

// Where the templates' own places and sizes in dialog units, together with the places
// given in pixels, cannot keep their controls apart in the prefix's fonts. Both are kept
// as given; these are the cases, at the scales where they happen.
struct KnownException {
    std::vector<UINT> dpis;
    const char* window;
    Check check;
    const wchar_t* control;
    const wchar_t* other;
};

// None are left: every window keeps its controls apart at every scale, in our prefix and
// in a plain one.
const std::vector<KnownException> kKnownExceptions = {};

// A position the program gives in pixels at 100%; width and droppedHeight 0: not given,
// x and y kInDialogUnits: the corner follows the dialog's font, only the size is in pixels.
struct PixelPlace {
    int id; // a control of the window, or kShownPage
    int x, y, width, droppedHeight;
};
constexpr int kInDialogUnits = -1;

// A control that stands on the row of its label (a static text without an id), after it.
struct Beside {
    int id;
    const wchar_t* label;
};

enum class Window { Main, KeyConfig, KeyCapture, PadConfig, InputAssign };

struct WindowCase {
    const char* name;
    Window window;
    int page; // the main window's tab to select
    std::vector<PixelPlace> places;
    // Every key set to the one with the longest name, so the key labels show their
    // longest text.
    bool longestKeyNames = false;
    std::vector<Beside> besides = {};
    Language language = Language::Japanese;
    // Pad 1's A to D all on one button: every clash mark names three lists, the widest
    // they get, and the line that says what a mark means shows.
    bool padClashes = false;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<WindowCase>& WindowCases() {
    static const std::vector<WindowCase> cases = {
        {"MainPage1", Window::Main, 0, {{kShownPage, 20, 35, 0, 0}}},
        {"MainPage2", Window::Main, 1, {{kShownPage, 20, 35, 0, 0}}},
        {"MainPage3", Window::Main, 2, {{kShownPage, 20, 35, 0, 0}}},
        {"MainOther", Window::Main, 3, {{kShownPage, 20, 35, 0, 0}}},
        // The lines under the groups, which the window places itself (in dialog units).
        {"KeyConfig",
         Window::KeyConfig,
         -1,
         {{IDC_KEY_LEGEND_MARK, kInDialogUnits, kInDialogUnits, 0, 0},
          {IDC_KEY_LEGEND, kInDialogUnits, kInDialogUnits, 0, 0},
          {IDC_KEY_GHOSTING, kInDialogUnits, kInDialogUnits, 0, 0}}},
        {"KeyConfigLongestNames", Window::KeyConfig, -1, {}, true},
        {"KeyCapture", Window::KeyCapture, -1, {}},
        {"PadConfig",
         Window::PadConfig,
         -1,
         {{IDC_PAD_INDEX, kInDialogUnits, kInDialogUnits, 100, 300},
          {IDC_PAD_BUTTON_A, kInDialogUnits, kInDialogUnits, 100, 300},
          {IDC_PAD_BUTTON_B, kInDialogUnits, kInDialogUnits, 100, 300},
          {IDC_PAD_BUTTON_C, kInDialogUnits, kInDialogUnits, 100, 300},
          {IDC_PAD_BUTTON_D, kInDialogUnits, kInDialogUnits, 100, 300}},
         false,
         {{IDC_PAD_INDEX, L"pad index : "},
          {IDC_PAD_BUTTON_A, L"button-A(\u5F31) :"},
          {IDC_PAD_BUTTON_B, L"button-B(\u4E2D) :"},
          {IDC_PAD_BUTTON_C, L"button-C(\u5F37) :"},
          {IDC_PAD_BUTTON_D, L"button-D(\u7279) :"}}},
        {"InputAssign", Window::InputAssign, -1, {}},
    };
    static const std::vector<WindowCase> withClashes = [] {
        std::vector<WindowCase> all = cases;
        for (const WindowCase& c : cases) {
            if (c.window != Window::PadConfig)
                continue;
            WindowCase clashes = c;
            clashes.name = "PadConfigClashes";
            clashes.padClashes = true;
            all.push_back(clashes);
        }
        return all;
    }();
    // Every window once more in English, named with "English" after the Japanese name.
    static const std::vector<WindowCase> both = [] {
        std::vector<WindowCase> all = withClashes;
        static std::vector<std::string> names;
        names.reserve(withClashes.size());
        for (const WindowCase& c : withClashes) {
            names.push_back(std::string(c.name) + "English");
            WindowCase english = c;
            english.name = names.back().c_str();
            english.language = Language::English;
            if (c.window == Window::PadConfig)
                english.besides = {{IDC_PAD_INDEX, L"Pad:"},
                                   {IDC_PAD_BUTTON_A, L"A (light):"},
                                   {IDC_PAD_BUTTON_B, L"B (medium):"},
                                   {IDC_PAD_BUTTON_C, L"C (heavy):"},
                                   {IDC_PAD_BUTTON_D, L"D (special):"}};
            all.push_back(english);
        }
        return all;
    }();
    return both;
}

// CDlgMain with its shown page in reach.
class LookDlgMain : public CDlgMain {
  public:
    HWND ShownPage() const {
        for (CCfgDialogBase* page : m_pages) {
            if (page != nullptr && ::IsWindowVisible(page->GetSafeHwnd()))
                return page->GetSafeHwnd();
        }
        return nullptr;
    }
};

bool IsClass(HWND hWnd, const wchar_t* name) {
    return ::lstrcmpiW(ClassOf(hWnd).c_str(), name) == 0;
}

LONG StyleOf(HWND hWnd) {
    return static_cast<LONG>(::GetWindowLongPtrW(hWnd, GWL_STYLE));
}

// In `dialog`'s client coordinates.
RECT RectIn(HWND dialog, HWND child) {
    RECT rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Describe(const RECT& r) {
    std::ostringstream os;
    os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return os.str();
}

std::wstring TextOf(HWND hWnd) {
    const int length = ::GetWindowTextLengthW(hWnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

bool IsGroupBox(HWND hWnd) {
    return IsClass(hWnd, L"Button") && (StyleOf(hWnd) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A control that frames others: what lies wholly inside it is meant to.
bool IsContainer(HWND hWnd) {
    return IsGroupBox(hWnd) || IsClass(hWnd, WC_TABCONTROLW);
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The visible direct children of `dialog`, in z order.
std::vector<HWND> VisibleChildren(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::IsWindowVisible(child))
            children.push_back(child);
    }
    return children;
}

bool IsPage(HWND hWnd) {
    return IsClass(hWnd, L"#32770");
}

std::wstring NameOf(HWND control) {
    if (IsPage(control))
        return L"page";
    const int id = ::GetDlgCtrlID(control);
    if (id != -1 && id != 0xFFFF)
        return std::to_wstring(id);
    return L"\"" + TextOf(control) + L"\"";
}

std::string Narrow(const std::wstring& text) {
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size > 0 ? size - 1 : 0));
    return out;
}

// Widths of texts in the font a control draws with, on a DC of the control (which has
// the control's DPI).
class TextMeter {
  public:
    explicit TextMeter(HWND control)
        : m_dc(control, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0))) {
        ::GetTextMetricsW(m_dc, &m_metrics);
    }

    // The widest line; '&' marks a mnemonic unless `noPrefix`.
    int Width(const std::wstring& text, bool noPrefix) const {
        int widest = 0;
        std::wistringstream lines(text);
        std::wstring line;
        while (std::getline(lines, line)) {
            RECT rect = {0, 0, 0, 0};
            ::DrawTextW(m_dc, line.c_str(), -1, &rect,
                        DT_CALCRECT | DT_SINGLELINE | (noPrefix ? DT_NOPREFIX : 0));
            widest = std::max(widest, static_cast<int>(rect.right - rect.left));
        }
        return widest;
    }
    int AverageCharWidth() const { return m_metrics.tmAveCharWidth; }

  private:
    CFontDC m_dc;
    TEXTMETRICW m_metrics = {};
};

// How wide the text of `control` is and how wide a space the control shows it in; false
// for controls without a text of their own to fit (the tab control sizes its tabs to
// their texts itself).
bool TextAndRoom(HWND control, UINT dpi, int* textWidth, int* room) {
    RECT client;
    ::GetClientRect(control, &client);
    const int width = client.right - client.left;
    const LONG style = StyleOf(control);
    const TextMeter meter(control);
    const int edge = CDpi::SystemMetric(SM_CXEDGE, dpi);
    if (IsClass(control, L"Static")) {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP)
            return false;
        *textWidth = meter.Width(TextOf(control), (style & SS_NOPREFIX) != 0);
        *room = width;
        return true;
    }
    if (IsClass(control, L"Button")) {
        *textWidth = meter.Width(TextOf(control), false);
        switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // Inside the raised frame on both sides.
            *room = width - 4 * edge;
            return true;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            // The box, as wide as a menu check mark, and half a character before the text.
            *room = width - CDpi::SystemMetric(SM_CXMENUCHECK, dpi) - meter.AverageCharWidth() / 2;
            return true;
        case BS_GROUPBOX:
            // The caption stands in the top line of the frame, a character in from each end.
            *room = width - 2 * meter.AverageCharWidth();
            return true;
        default:
            return false;
        }
    }
    if (IsClass(control, WC_COMBOBOXW)) {
        int widest = 0;
        for (const std::wstring& item : ComboItemsUtf16(control))
            widest = std::max(widest, meter.Width(item, true));
        *textWidth = widest;
        // The selection field: the frame and the drop-down button take their share.
        *room = width - CDpi::SystemMetric(SM_CXVSCROLL, dpi) - 2 * edge;
        return true;
    }
    return false;
}

// A control inside a frame: dialog units are rounded to pixels per coordinate, so a control
// that the template ends exactly on the frame's edge may come out one pixel over it.
bool InsideFrame(const RECT& frame, const RECT& inner) {
    RECT grown = frame;
    ::InflateRect(&grown, 1, 1);
    return Contains(grown, inner);
}

// The checks that concern the controls of one dialog (a window or a page).
void CheckControls(HWND dialog, UINT dpi, std::vector<Finding>& findings) {
    RECT client;
    ::GetClientRect(dialog, &client);
    const std::vector<HWND> controls = VisibleChildren(dialog);
    for (size_t i = 0; i < controls.size(); ++i) {
        const RECT a = RectIn(dialog, controls[i]);
        if (!Contains(client, a))
            findings.push_back({Check::OutsideClient, NameOf(controls[i]), L"",
                                Describe(a) + " client " + Describe(client)});
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const RECT b = RectIn(dialog, controls[j]);
            RECT common;
            if (!::IntersectRect(&common, &a, &b))
                continue;
            if ((IsContainer(controls[i]) && InsideFrame(a, b)) ||
                (IsContainer(controls[j]) && InsideFrame(b, a)))
                continue;
            findings.push_back({Check::Overlap, NameOf(controls[i]), NameOf(controls[j]),
                                Describe(a) + " and " + Describe(b)});
        }
        int textWidth = 0, room = 0;
        if (!IsPage(controls[i]) && TextAndRoom(controls[i], dpi, &textWidth, &room) &&
            textWidth > room)
            findings.push_back({Check::TextTooWide, NameOf(controls[i]), L"",
                                "text " + std::to_string(textWidth) + " px, room " +
                                    std::to_string(room) + " px"});
    }
}

void CheckPageInTab(HWND mainWindow, HWND page, std::vector<Finding>& findings) {
    HWND tab = ::GetDlgItem(mainWindow, IDC_TAB);
    RECT display = RectIn(mainWindow, tab);
    ::SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    LONG tabsBottom = 0;
    const int count = static_cast<int>(::SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item = {};
        ::SendMessageW(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
        ::MapWindowPoints(tab, mainWindow, reinterpret_cast<POINT*>(&item), 2);
        tabsBottom = std::max(tabsBottom, item.bottom);
    }
    const RECT shown = RectIn(mainWindow, page);
    if (!Contains(display, shown) || shown.top < tabsBottom)
        findings.push_back({Check::PageOffTabArea, L"page", L"",
                            Describe(shown) + " display area " + Describe(display) +
                                " tabs end at y " + std::to_string(tabsBottom)});
}

void CheckPixelPlaces(HWND window, HWND page, const std::vector<PixelPlace>& places, UINT dpi,
                      std::vector<Finding>& findings) {
    auto off = [dpi](int actual, int at100) {
        return std::abs(actual - CDpi::Scale(at100, dpi)) > 1;
    };
    for (const PixelPlace& place : places) {
        HWND control = place.id == kShownPage ? page : ::GetDlgItem(window, place.id);
        const std::wstring name = place.id == kShownPage ? L"page" : std::to_wstring(place.id);
        if (control == nullptr) {
            findings.push_back({Check::PixelPlace, name, L"", "missing"});
            continue;
        }
        const RECT rect = RectIn(window, control);
        bool wrong = (place.x != kInDialogUnits && off(rect.left, place.x)) ||
                     (place.y != kInDialogUnits && off(rect.top, place.y)) ||
                     (place.width != 0 && off(rect.right - rect.left, place.width));
        // The height given to a combo box is that of the box with its list dropped: from
        // the box's top to the list's bottom.
        // Windows reports that as the dropped rectangle; Wine 8 reports the list's own
        // height there, without the box. Either reading must give the scaled height (they
        // differ by the box's height, far more than a rounding).
        LONG dropped = 0;
        if (place.droppedHeight != 0) {
            RECT list = {};
            ::SendMessageW(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
            dropped = list.bottom - list.top;
            const LONG withBox = dropped + (rect.bottom - rect.top);
            wrong =
                wrong || (off(dropped, place.droppedHeight) && off(withBox, place.droppedHeight));
        }
        if (wrong)
            findings.push_back({Check::PixelPlace, name, L"",
                                Describe(rect) + " dropped height " + std::to_string(dropped) +
                                    " for " + std::to_string(place.x) + "," +
                                    std::to_string(place.y) + " w" + std::to_string(place.width) +
                                    " h" + std::to_string(place.droppedHeight) + " at 100%"});
    }
}

// Each control of `besides` on its label's row: its box reaches from above the label's top to
// below its bottom, and it starts where the label's rectangle ends or after.
void CheckBesides(HWND window, const std::vector<Beside>& besides, std::vector<Finding>& findings) {
    const std::vector<HWND> children = VisibleChildren(window);
    for (const Beside& beside : besides) {
        const std::wstring name = std::to_wstring(beside.id);
        HWND control = ::GetDlgItem(window, beside.id);
        const auto label = std::find_if(children.begin(), children.end(), [&](HWND child) {
            return IsClass(child, L"Static") && TextOf(child) == beside.label;
        });
        if (control == nullptr || label == children.end()) {
            findings.push_back({Check::NotBeside, name, beside.label, "missing"});
            continue;
        }
        const RECT box = RectIn(window, control);
        const RECT text = RectIn(window, *label);
        if (box.top > text.top || box.bottom < text.bottom || box.left < text.right)
            findings.push_back(
                {Check::NotBeside, name, beside.label, Describe(box) + " label " + Describe(text)});
    }
}

// Each row's clash mark within its label, after the text. With every key the same, every
// row is marked: a row without its mark then is a finding too.
void CheckMarks(const CDlgKeyConfig& dlg, bool everyRowMarked, std::vector<Finding>& findings) {
    for (int row = 0; row < CDlgKeyConfig::kRowCount; ++row) {
        HWND label = ::GetDlgItem(dlg.m_hWnd, CDlgKeyConfig::kRows[row].labelId);
        const std::wstring name = std::to_wstring(CDlgKeyConfig::kRows[row].labelId);
        if (!dlg.IsMarked(row)) {
            if (everyRowMarked)
                findings.push_back({Check::MarkTooWide, name, L"", "not marked"});
            continue;
        }
        RECT client;
        ::GetClientRect(label, &client);
        const RECT mark = dlg.MarkRect(row);
        if (!Contains(client, mark))
            findings.push_back({Check::MarkTooWide, name, L"",
                                "mark " + Describe(mark) + " label " + Describe(client)});
    }
}

// The code whose name has the most Shift-JIS bytes: a full-width character takes two and
// about twice the width of a half-width one.
std::uint32_t LongestKeyName() {
    std::uint32_t longest = 0;
    for (int code = 0; code < g_keyNames.GetCount(); ++code) {
        if (std::strlen(g_keyNames.GetName(static_cast<std::uint8_t>(code))) >
            std::strlen(g_keyNames.GetName(static_cast<std::uint8_t>(longest))))
            longest = static_cast<std::uint32_t>(code);
    }
    return longest;
}

int IconWidth(HICON icon) {
    ICONINFO info = {};
    if (icon == nullptr || !::GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap = {};
    ::GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

UINT RequestedDpi() {
    const char* value = std::getenv("QV_TEST_DPI");
    return value != nullptr ? static_cast<UINT>(std::strtoul(value, nullptr, 10)) : 0;
}

class DpiLayoutTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        m_dir.Write("config.dat", DefaultConfig());
        m_dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
        g_windowSession.LoadAtStart();
    }

    void TearDown() override {
        CLanguageSetting::Apply(Language::Japanese);
        g_windowSession.AtExit(); // lets go of the lock file before the folder goes
    }

    // Runs the case's window, looks at it once it is up and closes it.
    void LookAt(const WindowCase& c) {
        CLanguageSetting::Apply(c.language);
        // The keys go in before the window copies them.
        if (c.padClashes) {
            for (int b = 0; b < 4; ++b)
                g_config.PadButtonAssign[b * 6] = 4;
        }
        if (c.longestKeyNames) {
            for (auto& key : g_config.KeyAssign)
                key = LongestKeyName();
        }
        std::unique_ptr<CDialog> owned;
        LookDlgMain* mainWindow = nullptr;
        switch (c.window) {
        case Window::Main:
            owned = std::make_unique<LookDlgMain>();
            mainWindow = static_cast<LookDlgMain*>(owned.get());
            break;
        case Window::KeyConfig:
            owned = std::make_unique<CDlgKeyConfig>(nullptr, g_config.KeyAssign);
            break;
        case Window::KeyCapture:
            owned = std::make_unique<CDlgKBKeyGet>(nullptr);
            break;
        case Window::PadConfig:
            owned = std::make_unique<CDlgPadConfig>(nullptr);
            break;
        case Window::InputAssign:
            owned = std::make_unique<CDlgInputAssign>(nullptr);
            break;
        }
        CDialog& dlg = *owned;
        ModalDriver driver;
        driver.WaitFor("window shown", [&] {
            return dlg.m_hWnd != nullptr && ::IsWindowVisible(dlg.m_hWnd) &&
                   m_boxes.OpenBox() == nullptr;
        });
        if (mainWindow != nullptr) {
            driver.Do("select the tab", [&] {
                HWND tab = ::GetDlgItem(dlg.m_hWnd, IDC_TAB);
                ::SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(c.page), 0);
                NMHDR header = {tab, static_cast<UINT_PTR>(IDC_TAB),
                                static_cast<UINT>(TCN_SELCHANGE)};
                ::SendMessageW(dlg.m_hWnd, WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&header));
            });
        }
        if (m_beforeLook) {
            driver.Do("before the look", [&] {
                m_beforeLook(dlg.m_hWnd, mainWindow != nullptr ? mainWindow->ShownPage() : nullptr);
            });
        }
        driver.Do("look", [&] {
            m_dpi = CDpi::OfWindow(dlg.m_hWnd);
            ::GetWindowRect(dlg.m_hWnd, &m_windowRect);
            m_bigIcon =
                reinterpret_cast<HICON>(::SendMessageW(dlg.m_hWnd, WM_GETICON, ICON_BIG, 0));
            m_smallIcon =
                reinterpret_cast<HICON>(::SendMessageW(dlg.m_hWnd, WM_GETICON, ICON_SMALL, 0));
            m_bigIconWidth = IconWidth(m_bigIcon);
            m_smallIconWidth = IconWidth(m_smallIcon);
            CheckControls(dlg.m_hWnd, m_dpi, m_findings);
            HWND page = mainWindow != nullptr ? mainWindow->ShownPage() : nullptr;
            if (mainWindow != nullptr) {
                if (page == nullptr) {
                    m_findings.push_back({Check::PageOffTabArea, L"page", L"", "no page shown"});
                } else {
                    CheckPageInTab(dlg.m_hWnd, page, m_findings);
                    CheckControls(page, m_dpi, m_findings);
                }
            }
            CheckPixelPlaces(dlg.m_hWnd, page, c.places, m_placesDpi != 0 ? m_placesDpi : m_dpi,
                             m_findings);
            CheckBesides(dlg.m_hWnd, c.besides, m_findings);
            for (int id :
                 {IDC_PAD_MARK_A, IDC_PAD_MARK_B, IDC_PAD_MARK_C, IDC_PAD_MARK_D, IDC_PAD_LEGEND}) {
                if (::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, id)))
                    ++m_clashNotesShown;
            }
            if (c.window == Window::KeyConfig)
                CheckMarks(static_cast<const CDlgKeyConfig&>(dlg), c.longestKeyNames, m_findings);
            m_places.clear();
            for (const PixelPlace& place : c.places) {
                if (place.id != kShownPage)
                    m_places.push_back(RectIn(dlg.m_hWnd, ::GetDlgItem(dlg.m_hWnd, place.id)));
            }
        });
        driver.Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
        driver.Start();
        dlg.DoModal();
        EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
    }

    // Every finding must be a known exception of the case's window at this DPI, and every
    // known exception of it must still happen.
    void ExpectOnlyKnownFindings(const WindowCase& c) const;

    GameDir m_dir;
    MessageBoxWatcher m_boxes{IDOK};
    // Runs in a step of its own once the window is up, before it is looked at.
    std::function<void(HWND window, HWND shownPage)> m_beforeLook;
    UINT m_dpi = 0;
    // The DPI the pixel places are checked for, when not the window's.
    UINT m_placesDpi = 0;
    std::vector<Finding> m_findings;
    // Where the controls of the case's pixel places are, in their order.
    std::vector<RECT> m_places;
    RECT m_windowRect = {};
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    int m_bigIconWidth = 0;
    int m_smallIconWidth = 0;
    // The pad window's clash marks and legend that showed.
    int m_clashNotesShown = 0;
};

bool Matches(const KnownException& e, UINT dpi, const char* window, const Finding& f) {
    return std::find(e.dpis.begin(), e.dpis.end(), dpi) != e.dpis.end() &&
           std::string(e.window) == window && e.check == f.check && e.control == f.control &&
           std::wstring(e.other) == f.other;
}

void DpiLayoutTest::ExpectOnlyKnownFindings(const WindowCase& c) const {
    ASSERT_NE(m_dpi, 0u) << "the window was never looked at";
    if (RequestedDpi() != 0) {
        ASSERT_EQ(m_dpi, RequestedDpi()) << "the prefix does not run at the scale asked for";
    }
    for (const Finding& f : m_findings) {
        const bool known =
            std::any_of(kKnownExceptions.begin(), kKnownExceptions.end(),
                        [&](const KnownException& e) { return Matches(e, m_dpi, c.name, f); });
        EXPECT_TRUE(known) << "at " << m_dpi << " dpi, " << c.name << ", " << Name(f.check) << ": "
                           << Narrow(f.control) << (f.other.empty() ? "" : " / ") << Narrow(f.other)
                           << ": " << f.detail;
    }
    for (const KnownException& e : kKnownExceptions) {
        if (std::find(e.dpis.begin(), e.dpis.end(), m_dpi) == e.dpis.end() ||
            std::string(e.window) != c.name)
            continue;
        const bool happens =
            std::any_of(m_findings.begin(), m_findings.end(),
                        [&](const Finding& f) { return Matches(e, m_dpi, c.name, f); });
        EXPECT_TRUE(happens) << "known exception no longer happens at " << m_dpi
                             << " dpi: " << c.name << ", " << Name(e.check) << ": "
                             << Narrow(e.control) << " / " << Narrow(e.other ? e.other : L"");
    }
}

TEST_P(DpiLayoutTest, ControlsFitAndPixelPlacesScale) {
    LookAt(GetParam());
    ExpectOnlyKnownFindings(GetParam());
    // The marks were there to be checked.
    if (GetParam().padClashes) {
        EXPECT_EQ(m_clashNotesShown, 5);
    }
    // For the record: where the controls given a pixel size ended up at this scale.
    for (size_t i = 0; i < m_places.size(); ++i)
        std::cout << GetParam().name << " at " << m_dpi << " dpi: " << GetParam().places[i].id
                  << " " << Describe(m_places[i]) << "\n";
}

std::string CaseName(const ::testing::TestParamInfo<WindowCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, DpiLayoutTest, ::testing::ValuesIn(WindowCases()), CaseName);

// The windows that place controls in pixels, told that they moved to a display of another
// scale. Wine shows every window at the one scale of its prefix, so only the message names
// the other scale: the window must take the suggested rectangle and place in pixels for
// the message's DPI, not for the one it still reports. Its placed controls are first moved
// to the client area's corner, where a system that scales the dialog-unit layout for the
// new DPI may leave them: those placed in dialog units must come back to where they were
// (the dialog font, which Wine keeps, sets them), those placed in pixels to their pixels
// at the new DPI. The rest of the layout is the layout test's: it does not hold for a
// scale whose fonts the window does not have.
class DpiChangeTest : public DpiLayoutTest {};

std::vector<WindowCase> PixelPlacedCases() {
    std::vector<WindowCase> cases;
    for (const WindowCase& c : WindowCases()) {
        if (!c.places.empty())
            cases.push_back(c);
    }
    return cases;
}

TEST_P(DpiChangeTest, TakesTheSuggestedRectangleAndPlacesItsControlsAgain) {
    const WindowCase& c = GetParam();
    RECT suggested = {};
    std::vector<RECT> before; // the controls of the case's places other than the page
    m_beforeLook = [&](HWND window, HWND page) {
        for (const PixelPlace& place : c.places) {
            HWND control = place.id == kShownPage ? page : ::GetDlgItem(window, place.id);
            if (place.id != kShownPage)
                before.push_back(RectIn(window, control));
            ::SetWindowPos(control, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ::GetWindowRect(window, &suggested);
        ::OffsetRect(&suggested, 31, 17);
        suggested.right += (suggested.right - suggested.left) / 4;
        suggested.bottom += (suggested.bottom - suggested.top) / 4;
        m_placesDpi = CDpi::OfWindow(window) == 192 ? 120 : 192;
        ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(m_placesDpi, m_placesDpi),
                       reinterpret_cast<LPARAM>(&suggested));
    };
    LookAt(c);
    ASSERT_NE(m_dpi, 0u) << "the window was never looked at";
    ASSERT_NE(m_dpi, m_placesDpi);
    if (c.window == Window::PadConfig) {
        // The pad window takes the rectangle, then widens where a clash mark would not fit
        // on one line beside its list at the new scale; it never takes less.
        EXPECT_EQ(m_windowRect.left, suggested.left);
        EXPECT_EQ(m_windowRect.top, suggested.top);
        EXPECT_EQ(m_windowRect.bottom, suggested.bottom);
        EXPECT_GE(m_windowRect.right, suggested.right) << Describe(m_windowRect);
    } else {
        EXPECT_EQ(Describe(m_windowRect), Describe(suggested));
    }
    for (const Finding& f : m_findings) {
        EXPECT_NE(f.check, Check::PixelPlace) << "for " << m_placesDpi << " dpi, " << c.name << ": "
                                              << Narrow(f.control) << ": " << f.detail;
    }
    ASSERT_EQ(m_places.size(), before.size());
    size_t i = 0;
    for (const PixelPlace& place : c.places) {
        if (place.id == kShownPage)
            continue;
        SCOPED_TRACE(std::string(c.name) + ", control " + std::to_string(place.id));
        if (place.x == kInDialogUnits) {
            EXPECT_EQ(m_places[i].left, before[i].left);
        }
        if (place.y == kInDialogUnits) {
            EXPECT_EQ(m_places[i].top, before[i].top);
        }
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(PixelPlacedWindows, DpiChangeTest, ::testing::ValuesIn(PixelPlacedCases()),
                         CaseName);

// The caption's and the task switcher's icons: drawn for the DPI's icon sizes. At 100% the
// one resource icon, whose image has the standard size, serves as both, as it always has.
class MainWindowIconTest : public DpiLayoutTest {};

TEST_F(MainWindowIconTest, IconsHaveTheSizesOfTheDpi) {
    LookAt(WindowCases().front());
    ASSERT_NE(m_dpi, 0u) << "the window was never looked at";
    ASSERT_NE(m_bigIcon, nullptr);
    ASSERT_NE(m_smallIcon, nullptr);
    EXPECT_EQ(m_bigIconWidth, CDpi::SystemMetric(SM_CXICON, m_dpi));
    if (m_dpi == CDpi::kBase) {
        EXPECT_EQ(m_smallIcon, m_bigIcon);
    } else {
        EXPECT_EQ(m_smallIconWidth, CDpi::SystemMetric(SM_CXSMICON, m_dpi));
    }
}

} // namespace
