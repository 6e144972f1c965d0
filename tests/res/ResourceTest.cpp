// Checks the resources linked into this test program exactly as into quorvel_config:
// the raw dialog templates against their tables, the windows they create, the icon, the
// manifest and the version. Texts are compared as UTF-16 (u"" literals): narrow literals
// here are CP932.
#include <windows.h>
#include <commctrl.h>

#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The tables below name controls by bare numbers. These assertions tie each number to its constant
// in res/resource.h, so a renumbered constant stops the build instead of leaving the tables
// quietly out of step. Numbers repeat across dialogs (1016, 1051, 1053 to 1055), which is fine
// because each only has to be unique within its own dialog.
static_assert(IDR_MAINFRAME == 128 && IDD_MAIN == 102 && IDD_PAGE1 == 129 && IDD_PAGE2 == 130 &&
              IDD_PAGE3 == 131 && IDD_KEYCONFIG == 132 && IDD_KBKEYGET == 133 &&
              IDD_PADCONFIG == 134 && IDD_INPUTASSIGN == 135 && IDD_OTHER == 136);
static_assert(IDC_TAB == 1011 && IDC_RESET_ALL == 1063 && IDC_SMALLSCREEN == 1000 &&
              IDC_FULLSCREEN == 1001 && IDC_NOALPHATEST == 1004 && IDC_DEBUGMODE == 1005 &&
              IDC_SHOWSEARCHRESULTS == 1006 && IDC_PLAYOPENING == 1007 && IDC_KEYCONFIG == 1049 &&
              IDC_PADCONFIG == 1050 && IDC_INPUTASSIGN == 1051 && IDC_POINTLIMITBREAK == 1053);
static_assert(IDC_USE_DIRECTINPUT == 1012 && IDC_USE_DIRECTSHOW == 1013 &&
              IDC_USE_DIRECTSOUND == 1014 && IDC_IGNOREERRORS == 1016 && IDC_LOGOUTPUT == 1064 &&
              IDC_LOGINFO == 1065 && IDC_LOGWARNING == 1066 && IDC_LOGDEBUG == 1067 &&
              IDC_SCREENSHOTFORMAT == 1068);
static_assert(IDC_KEY_DEFAULTS == 1016 && IDC_KEY_CHANGE_FIRST == 1017 &&
              IDC_KEY_CHANGE_LAST == 1032 && IDC_KEY_LABEL_FIRST == 1033 &&
              IDC_KEY_LABEL_LAST == 1048);
static_assert(IDC_PAD_INDEX == 1051 && IDC_PAD_BUTTON_A == 1052 && IDC_PAD_BUTTON_B == 1053 &&
              IDC_PAD_BUTTON_C == 1054 && IDC_PAD_BUTTON_D == 1055);
static_assert(IDC_ASSIGN_KEYBOARD1 == 1054 && IDC_ASSIGN_KEYBOARD2 == 1055 &&
              IDC_ASSIGN_PAD1 == 1056 && IDC_ASSIGN_PAD6 == 1061 && ID_HELP == 57670);

// Resource and Languages match this language exactly, so a template stored under another Japanese
// sublanguage would not be found.
const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);

// Control kinds as the templates must carry them (WS_CHILD | WS_VISIBLE unless hidden).
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// CheckTemplate compares whole style words, so each kind must carry exactly the bits a template
// holds. For example, a check box is WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, and one
// missing or extra bit fails the test.
constexpr DWORD kCheck = kShown | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kPush = kShown | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = kShown | WS_GROUP | SS_LEFT;
constexpr DWORD kGroupBox = kShown | BS_GROUPBOX;
constexpr DWORD kList = kShown | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT;
// Used for the screenshot-format label and list: kHiddenDisabled(kList) drops WS_VISIBLE and adds
// WS_DISABLED. That also takes the list out of the tab order CheckTabOrder expects.
constexpr DWORD kHiddenDisabled(DWORD style) {
    return (style & ~WS_VISIBLE) | WS_DISABLED;
}

// The main dialog spells out its own style without DS_FIXEDSYS, while the pop-ups use this. The
// English test checks that the English main template gains that bit.
constexpr DWORD kPopup =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
// Pages are children without WS_VISIBLE, so CheckWindow expects them hidden right after creation.
constexpr DWORD kPage = WS_CHILD | WS_BORDER | DS_SETFONT | DS_FIXEDSYS;

// Lower case because ClassOf and Parse both lowercase the classes they report before comparing
// with these.
const char16_t* const kButton = u"button";
const char16_t* const kStatic = u"static";
const char16_t* const kCombo = u"combobox";
const char16_t* const kTabClass = u"systabcontrol32";

// One expected control. Coordinates and sizes are in dialog units, and id -1 marks a control the
// program never addresses.
struct Control {
    int id;
    const char16_t* cls; // lower case
    const char16_t* text;
    short x, y, cx, cy;
    DWORD style;
};

// name serves only for test names and printing. Controls keep template order because both the
// parsed items and the created child windows are compared by position.
struct Dialog {
    const char* name;
    int id;
    DWORD style, exStyle;
    short cx, cy;
    const char16_t* caption;
    const char16_t* face;
    std::vector<Control> controls; // template order
};

// gtest finds this by argument-dependent lookup to name a failing parameter; without it, the
// object would be printed as raw bytes.
void PrintTo(const Dialog& d, std::ostream* os) {
    *os << d.name << " (" << d.id << ")";
}

// Shared by the sixteen KeyConfig labels (1033 to 1048) and the sixteen change buttons (1017 to
// 1032).
const char16_t* const kPlaceholder = u"スタティック";
const char16_t* const kChange = u"変更";

// clang-format off
const std::vector<Dialog>& Dialogs() {
    // Built once on first call; the test suite instantiation below reads it at registration. Each
    // list follows template order, not id order: PadConfig has 1055 before 1054, and InputAssign
    // has 1054 last but one.
    static const std::vector<Dialog> dialogs = {
        {"Main", IDD_MAIN, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
         WS_EX_APPWINDOW, 273, 195, u"quorvel_config", u"MS UI Gothic",
         {
             {IDC_TAB, kTabClass, u"", 7, 7, 259, 160, kShown | TCS_TOOLTIPS},
             {IDC_RESET_ALL, kButton, u"全て初期設定に戻す", 172, 170, 86, 14, kPush},
         }},
        {"Page1", IDD_PAGE1, kPage, WS_EX_TRANSPARENT, 248, 115, u"", u"MS Shell Dlg",
         {
             {1000, kButton, u"画面サイズ320x240で起動（重い場合にチェック）", 16, 28, 167, 10, kCheck},
             {1001, kButton, u"フルスクリーンで起動", 16, 15, 79, 10, kCheck},
             {1004, kButton, u"アルファテスト無効（画面が真っ暗になる場合チェック）", 16, 41, 179, 10, kCheck},
         }},
        {"Page2", IDD_PAGE2, kPage, WS_EX_TRANSPARENT, 248, 115, u"", u"MS Shell Dlg",
         {
             {1005, kButton, u"デバッグ機能ON", 16, 43, 66, 10, kCheck},
             {1006, kButton, u"起動直後に検索結果等を表示", 16, 15, 116, 10, kCheck},
             {1007, kButton, u"起動直後にムービー(system/op.avi)再生", 16, 29, 146, 10, kCheck},
             {1049, kButton, u"キーボード , キー設定", 16, 72, 89, 14, kPush},
             {1050, kButton, u"パッド , ボタン設定", 16, 89, 89, 14, kPush},
             {1053, kButton, u"ポイント限界突破", 16, 57, 72, 10, kCheck},
             {1051, kButton, u"入力割り当て", 108, 72, 89, 14, kPush},
         }},
        {"Page3", IDD_PAGE3, kPage, WS_EX_TRANSPARENT, 248, 115, u"", u"MS Shell Dlg",
         {
             {1012, kButton, u"DirectInputを使用する", 15, 15, 87, 10, kCheck},
             {1013, kButton, u"DirectShowを使用する", 16, 31, 87, 10, kCheck},
             {1014, kButton, u"DirectSoundを使用する", 16, 46, 89, 10, kCheck},
             {1016, kButton, u"エラーを検知しても無理やり実行を続ける", 16, 62, 145, 10, kCheck},
         }},
        {"Other", IDD_OTHER, kPage, WS_EX_TRANSPARENT, 248, 115, u"", u"MS Shell Dlg",
         {
             {1064, kButton, u"ログを出力する", 15, 15, 63, 10, kCheck},
             {1065, kButton, u"ログ、info", 15, 28, 45, 10, kCheck},
             {1066, kButton, u"ログ、warning", 15, 42, 59, 10, kCheck},
             {1067, kButton, u"ログ、debug", 15, 56, 53, 10, kCheck},
             {-1, kStatic, u"スクリーンショットの出力フォーマット：", 16, 81, 110, 8, kHiddenDisabled(kLabel)},
             {1068, kCombo, u"", 127, 79, 48, 47, kHiddenDisabled(kList)},
         }},
        {"KeyConfig", IDD_KEYCONFIG, kPopup, 0, 314, 190, u"キーボード、キー割り当て", u"MS Shell Dlg",
         {
             {1033, kStatic, kPlaceholder, 73, 21, 74, 8, kLabel},
             {-1, kButton, u"(1)", 7, 4, 144, 159, kGroupBox},
             {1016, kButton, u"でふぉに戻す", 256, 168, 50, 14, kPush},
             {1017, kButton, kChange, 18, 18, 50, 14, kPush},
             {1034, kStatic, kPlaceholder, 73, 39, 76, 8, kLabel},
             {1018, kButton, kChange, 18, 35, 50, 14, kPush},
             {1035, kStatic, kPlaceholder, 72, 55, 74, 8, kLabel},
             {1019, kButton, kChange, 18, 52, 50, 14, kPush},
             {1036, kStatic, kPlaceholder, 73, 73, 75, 8, kLabel},
             {1020, kButton, kChange, 18, 70, 50, 14, kPush},
             {1037, kStatic, kPlaceholder, 73, 92, 74, 8, kLabel},
             {1021, kButton, kChange, 18, 89, 50, 14, kPush},
             {1038, kStatic, kPlaceholder, 72, 110, 76, 8, kLabel},
             {1022, kButton, kChange, 18, 107, 50, 14, kPush},
             {1039, kStatic, kPlaceholder, 73, 127, 76, 8, kLabel},
             {1023, kButton, kChange, 18, 124, 50, 14, kPush},
             {1040, kStatic, kPlaceholder, 73, 144, 74, 8, kLabel},
             {1024, kButton, kChange, 18, 141, 50, 14, kPush},
             {1041, kStatic, kPlaceholder, 221, 21, 86, 8, kLabel},
             {-1, kButton, u"(2)", 160, 4, 147, 159, kGroupBox},
             {1025, kButton, kChange, 166, 17, 50, 14, kPush},
             {1042, kStatic, kPlaceholder, 222, 38, 78, 8, kLabel},
             {1026, kButton, kChange, 166, 35, 50, 14, kPush},
             {1043, kStatic, kPlaceholder, 220, 54, 79, 8, kLabel},
             {1027, kButton, kChange, 166, 52, 50, 14, kPush},
             {1044, kStatic, kPlaceholder, 222, 73, 78, 8, kLabel},
             {1028, kButton, kChange, 166, 70, 50, 14, kPush},
             {1045, kStatic, kPlaceholder, 222, 92, 77, 8, kLabel},
             {1029, kButton, kChange, 166, 89, 50, 14, kPush},
             {1046, kStatic, kPlaceholder, 220, 110, 80, 8, kLabel},
             {1030, kButton, kChange, 166, 107, 50, 14, kPush},
             {1047, kStatic, kPlaceholder, 222, 126, 78, 8, kLabel},
             {1031, kButton, kChange, 166, 124, 50, 14, kPush},
             {1048, kStatic, kPlaceholder, 222, 144, 78, 8, kLabel},
             {1032, kButton, kChange, 166, 141, 50, 14, kPush},
         }},
        {"KBKeyGet", IDD_KBKEYGET, kPopup, 0, 121, 30, u"キーボードキー設定", u"MS Shell Dlg",
         {
             {-1, kStatic, u"設定したいキーを押してください", 13, 11, 97, 8, kLabel},
         }},
        {"PadConfig", IDD_PADCONFIG, kPopup, 0, 184, 129, u"Dialog", u"MS Shell Dlg",
         {
             {1051, kCombo, u"", 56, 12, 76, 58, kList},
             {-1, kStatic, u"pad index : ", 14, 15, 39, 8, kLabel},
             {-1, kButton, u"config", 7, 33, 170, 88, kGroupBox},
             {-1, kStatic, u"button-A(弱) :", 21, 52, 48, 8, kLabel},
             {-1, kStatic, u"button-B(中) :", 21, 68, 47, 8, kLabel},
             {-1, kStatic, u"button-C(強) :", 21, 84, 48, 8, kLabel},
             {-1, kStatic, u"button-D(特) :", 21, 100, 48, 8, kLabel},
             {1052, kCombo, u"", 73, 50, 89, 65, kList},
             {1053, kCombo, u"", 73, 66, 89, 74, kList},
             {1055, kCombo, u"", 73, 98, 89, 72, kList},
             {1054, kCombo, u"", 73, 82, 89, 74, kList},
         }},
        {"InputAssign", IDD_INPUTASSIGN, kPopup, 0, 230, 92, u"入力→プレイヤー　割り当て", u"MS Shell Dlg",
         {
             {-1, kStatic, u"キーボード1 :", 12, 12, 42, 8, kLabel},
             {-1, kStatic, u"キーボード2 :", 12, 27, 42, 8, kLabel},
             {-1, kStatic, u"パッド1 :", 27, 42, 27, 8, kLabel},
             {-1, kStatic, u"パッド2 :", 27, 57, 27, 8, kLabel},
             {-1, kStatic, u"パッド3 :", 27, 72, 27, 8, kLabel},
             {-1, kStatic, u"パッド4 :", 130, 40, 27, 8, kLabel},
             {-1, kStatic, u"パッド5 :", 130, 56, 27, 8, kLabel},
             {-1, kStatic, u"パッド6 :", 130, 72, 27, 8, kLabel},
             {1055, kCombo, u"", 59, 24, 64, 75, kList},
             {1056, kCombo, u"", 59, 39, 64, 69, kList},
             {1057, kCombo, u"", 59, 54, 64, 78, kList},
             {1058, kCombo, u"", 59, 68, 64, 68, kList},
             {1059, kCombo, u"", 158, 39, 64, 91, kList},
             {1060, kCombo, u"", 158, 54, 64, 88, kList},
             {1054, kCombo, u"", 59, 9, 64, 75, kList},
             {1061, kCombo, u"", 158, 68, 64, 88, kList},
         }},
    };
    return dialogs;
}
// clang-format on

std::u16string Lower(std::u16string s) {
    // Lowering one UTF-16 unit at a time is enough for class names such as Button or
    // SysTabControl32.
    for (auto& c : s)
        c = static_cast<char16_t>(std::towlower(c));
    return s;
}

std::u16string Text(HWND hwnd) {
    // At most 255 units are read. A longer text would be cut and then fail its comparison.
    wchar_t buf[256] = {};
    GetWindowTextW(hwnd, buf, 256);
    // wchar_t is 16 bits on Windows, so the buffer is read as the same UTF-16 units.
    return std::u16string(reinterpret_cast<const char16_t*>(buf));
}

std::u16string ClassOf(HWND hwnd) {
    wchar_t buf[64] = {};
    GetClassNameW(hwnd, buf, 64);
    // Lowercased so that, for example, a reported "Button" equals the table's u"button".
    return Lower(reinterpret_cast<const char16_t*>(buf));
}

const WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The bytes of a resource in one language (Japanese unless said); empty when there is none.
std::string Resource(LPCWSTR type, int id, WORD language = kJapanese) {
    // An exact language lookup with no fallback, which lets the tests read the Japanese and
    // English copies of one id separately.
    HRSRC res = FindResourceExW(nullptr, type, MAKEINTRESOURCEW(id), language);
    if (!res)
        return {};
    HGLOBAL mem = LoadResource(nullptr, res);
    const char* p = static_cast<const char*>(LockResource(mem));
    // Copies the bytes out of the module image so the returned string owns them.
    return std::string(p, p + SizeofResource(nullptr, res));
}

// Called once for each language the resource exists in; returning TRUE keeps the enumeration going
// so all are collected.
BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD lang, LONG_PTR out) {
    reinterpret_cast<std::vector<WORD>*>(out)->push_back(lang);
    return TRUE;
}

std::vector<WORD> Languages(LPCWSTR type, int id) {
    std::vector<WORD> langs;
    // Empty when the type or id does not exist. The tests compare the whole vector, so the order
    // the enumeration reports is part of what they check.
    EnumResourceLanguagesW(nullptr, type, MAKEINTRESOURCEW(id), CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&langs));
    return langs;
}

// A parsed extended dialog template (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items).
struct ParsedItem {
    DWORD style, exStyle;
    short x, y, cx, cy;
    // Read from a DWORD, so an id of -1 stored as 0xFFFFFFFF comes back as -1 and equals the
    // table's -1.
    int id;
    std::u16string cls, text;
};
struct ParsedDialog {
    // Zero defaults, together with Reader's zero reads past the end, make an empty or missing
    // resource parse as version 0 and signature 0, which the callers' assertions reject.
    WORD version = 0, signature = 0;
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::u16string menu, cls, caption, face;
    WORD pointSize = 0, weight = 0;
    BYTE italic = 0, charset = 0;
    std::vector<ParsedItem> items;
};

// A cursor over template bytes. A read past the end yields a zero value but still advances, so a
// truncated template ends strings and loops instead of reading out of bounds.
class Reader {
  public:
    // Keeps a reference, so the bytes must outlive the reader; in Parse they are its argument.
    explicit Reader(const std::string& bytes) : data_(bytes) {}
    template <typename T> T Get() {
        T v{};
        if (pos_ + sizeof(T) <= data_.size())
            std::memcpy(&v, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    std::u16string String() {
        std::u16string s;
        // Stops at the first zero unit, which is also what a read past the end returns.
        while (char16_t c = Get<char16_t>())
            s += c;
        return s;
    }
    // sz_Or_Ord: nothing, an ordinal (shown as "#n", predefined classes by name) or a string.
    std::u16string NameOrOrdinal() {
        char16_t first = Get<char16_t>();
        if (first == 0)
            return {};
        // 0xFFFF marks an ordinal. 0x80 to 0x85 are the predefined control class atoms and are
        // turned into names, so the tables can use one spelling for both forms; any other ordinal,
        // say 0x1234, becomes "#4660".
        if (first == 0xFFFF) {
            switch (WORD ord = Get<WORD>()) {
            case 0x80:
                return u"button";
            case 0x81:
                return u"edit";
            case 0x82:
                return u"static";
            case 0x83:
                return u"listbox";
            case 0x84:
                return u"scrollbar";
            case 0x85:
                return u"combobox";
            default: {
                std::string n = "#" + std::to_string(ord);
                return std::u16string(n.begin(), n.end());
            }
            }
        }
        // Steps back over the unit already read, so it becomes the first character of the string.
        pos_ -= sizeof(char16_t);
        return String();
    }
    // Rounds up to a multiple of four from the start of the resource: 13 becomes 16, and 16 stays
    // 16.
    void AlignDword() { pos_ = (pos_ + 3) & ~size_t{3}; }
    bool AtEnd() const { return pos_ >= data_.size(); }

  private:
    const std::string& data_;
    size_t pos_ = 0;
};

// Reads the DLGTEMPLATEEX header, the font block when present and then each DLGITEMTEMPLATEEX, all
// in their stored order.
ParsedDialog Parse(const std::string& bytes) {
    Reader r(bytes);
    ParsedDialog d;
    d.version = r.Get<WORD>();
    d.signature = r.Get<WORD>();
    r.Get<DWORD>(); // help id
    d.exStyle = r.Get<DWORD>();
    d.style = r.Get<DWORD>();
    // Read here but used only to bound the item loop below.
    WORD count = r.Get<WORD>();
    d.x = r.Get<short>();
    d.y = r.Get<short>();
    d.cx = r.Get<short>();
    d.cy = r.Get<short>();
    d.menu = r.NameOrOrdinal();
    d.cls = r.NameOrOrdinal();
    d.caption = r.String();
    // The font fields exist only when the style has DS_SETFONT; without it, the next bytes already
    // belong to the first item.
    if (d.style & DS_SETFONT) {
        d.pointSize = r.Get<WORD>();
        d.weight = r.Get<WORD>();
        d.italic = r.Get<BYTE>();
        d.charset = r.Get<BYTE>();
        d.face = r.String();
    }
    // Stops after count items or when the bytes run out. A short resource then gives fewer items,
    // which the callers' size assertions report.
    for (WORD i = 0; i < count && !r.AtEnd(); ++i) {
        r.AlignDword();
        ParsedItem item;
        r.Get<DWORD>(); // help id
        item.exStyle = r.Get<DWORD>();
        item.style = r.Get<DWORD>();
        item.x = r.Get<short>();
        item.y = r.Get<short>();
        item.cx = r.Get<short>();
        item.cy = r.Get<short>();
        item.id = static_cast<int>(r.Get<DWORD>());
        item.cls = Lower(r.NameOrOrdinal());
        // A title can also be an ordinal, which then shows as "#n" and would not match any table
        // text.
        item.text = r.NameOrOrdinal();
        // Creation data: a byte count followed by that many bytes, skipped here.
        WORD extra = r.Get<WORD>();
        for (WORD b = 0; b < extra; ++b)
            r.Get<BYTE>();
        d.items.push_back(item);
    }
    return d;
}

// The raw template: header and items exactly as the table says, in template order.
void CheckTemplate(const Dialog& want) {
    // Exactly these two languages, in this order as the enumeration reports them. A third language
    // or a missing one fails here before anything is parsed.
    ASSERT_EQ(Languages(RT_DIALOG, want.id), (std::vector<WORD>{kEnglish, kJapanese}))
        << "one Japanese and one English template, nothing else";
    // The Japanese copy, the one the Dialogs table describes.
    ParsedDialog got = Parse(Resource(RT_DIALOG, want.id));
    ASSERT_EQ(got.version, 1);
    // Version 1 with signature 0xFFFF is the extended layout Parse assumes; anything else would
    // make every later field misread, so the test stops here.
    ASSERT_EQ(got.signature, 0xFFFF) << "extended template";
    EXPECT_EQ(got.style, want.style) << std::hex << got.style << " vs " << want.style;
    EXPECT_EQ(got.exStyle, want.exStyle);
    // Every template is placed at 0,0, so only the size is taken from the table.
    EXPECT_EQ(got.x, 0);
    EXPECT_EQ(got.y, 0);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    EXPECT_TRUE(got.menu.empty());
    EXPECT_TRUE(got.cls.empty());
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ(got.pointSize, 8);
    EXPECT_EQ(got.face, want.face);
    // The Japanese templates declare the Shift-JIS charset in their font block.
    EXPECT_EQ(got.charset, SHIFTJIS_CHARSET);

    // An assertion, not an expectation, because the loop indexes got.items by the table's
    // positions.
    ASSERT_EQ(got.items.size(), want.controls.size());
    for (size_t i = 0; i < want.controls.size(); ++i) {
        const Control& w = want.controls[i];
        const ParsedItem& g = got.items[i];
        SCOPED_TRACE("control #" + std::to_string(i) + ", id " + std::to_string(w.id));
        EXPECT_EQ(g.id, w.id);
        EXPECT_EQ(g.cls, w.cls);
        EXPECT_EQ(g.text, w.text);
        EXPECT_EQ(g.x, w.x);
        EXPECT_EQ(g.y, w.y);
        EXPECT_EQ(g.cx, w.cx);
        EXPECT_EQ(g.cy, w.cy);
        EXPECT_EQ(g.style, w.style) << std::hex << g.style << " vs " << w.style;
        // No control in any table carries an extended style.
        EXPECT_EQ(g.exStyle, 0u);
    }
}

// The created window: child windows in template order with their ids, classes, UTF-16
// texts, visibility and enabled state.
void CheckWindow(const Dialog& want, HWND dlg) {
    EXPECT_EQ(Text(dlg), want.caption);
    // Only WS_VISIBLE and WS_EX_APPWINDOW are compared on the created dialog, not its whole style
    // words.
    EXPECT_EQ((GetWindowLongW(dlg, GWL_STYLE) & WS_VISIBLE) != 0, (want.style & WS_VISIBLE) != 0);
    EXPECT_EQ(GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_APPWINDOW, want.exStyle & WS_EX_APPWINDOW);

    size_t i = 0;
    // Children are walked from GW_CHILD through GW_HWNDNEXT, and position i is compared with
    // control i of the table.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++i) {
        // Stops before the table would be indexed past its end.
        ASSERT_LT(i, want.controls.size()) << "more windows than controls";
        const Control& w = want.controls[i];
        SCOPED_TRACE("control #" + std::to_string(i) + ", id " + std::to_string(w.id));
        // Low words are compared, so an id of -1 matches whether it comes back as -1 or as 65535.
        EXPECT_EQ(LOWORD(GetDlgCtrlID(c)), LOWORD(w.id));
        EXPECT_EQ(ClassOf(c), w.cls);
        EXPECT_EQ(Text(c), w.text);
        LONG style = GetWindowLongW(c, GWL_STYLE);
        EXPECT_EQ((style & WS_VISIBLE) != 0, (w.style & WS_VISIBLE) != 0);
        // A control is expected enabled exactly when its table style lacks WS_DISABLED.
        EXPECT_EQ(IsWindowEnabled(c) != FALSE, (w.style & WS_DISABLED) == 0);
    }
    // Catches the opposite case: fewer windows than controls.
    EXPECT_EQ(i, want.controls.size());
}

// Tab walks the visible, enabled tab stops in template order and wraps around.
void CheckTabOrder(const Dialog& want, HWND dlg) {
    std::vector<int> expected;
    // Keeps the controls that are tab stops, visible and enabled. For Page2 that is all seven, in
    // template order 1005, 1006, 1007, 1049, 1050, 1053, 1051. For Other the hidden, disabled list
    // drops out.
    for (const Control& c : want.controls)
        if ((c.style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE))
            expected.push_back(c.id);
    if (expected.empty())
        return; // the key capture window: nothing takes the focus by Tab
    HWND first = GetDlgItem(dlg, expected.front());
    ASSERT_NE(first, nullptr);
    std::vector<int> cycle;
    HWND h = first;
    do {
        cycle.push_back(GetDlgCtrlID(h));
        h = GetNextDlgTabItem(dlg, h, FALSE);
    } while (h && h != first && cycle.size() <= want.controls.size());
    EXPECT_EQ(cycle, expected);
}

INT_PTR CALLBACK TrivialProc(HWND, UINT msg, WPARAM, LPARAM) {
    // TRUE only for WM_INITDIALOG, which lets the dialog manager set the initial focus. Every
    // other message is left to default handling.
    return msg == WM_INITDIALOG;
}

// One test per template: every Wine process costs seconds, so each dialog is checked as a
// template, as a created window and for its tab order in one go.
class DialogTest : public testing::TestWithParam<Dialog> {
  protected:
    static void SetUpTestSuite() {
        // Registers the tab control class. Main's systabcontrol32 control needs it, or the main
        // dialog cannot be created.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TAB_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&icc));
    }
    void TearDown() override {
        // The dialog is destroyed first, then its parent. Each handle is cleared only by the next
        // test's fresh fixture.
        if (dlg_)
            DestroyWindow(dlg_);
        if (parent_)
            DestroyWindow(parent_);
    }
    // Pages are created as children, as the main window holds them.
    HWND Create() {
        const Dialog& d = GetParam();
        HWND parent = nullptr;
        // Only the pages have WS_CHILD, and a child window cannot be created without a parent.
        if (d.style & WS_CHILD) {
            // A hidden stand-in for the main window: showing top-level windows is slow here.
            parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr,
                                      nullptr, nullptr);
            parent = parent_;
        }
        // The Japanese template itself, whatever language the system would pick.
        template_ = Resource(RT_DIALOG, d.id);
        // Copied into DWORDs because CreateDialogIndirectParamW needs a DWORD-aligned template,
        // which a std::string buffer does not promise. The size is rounded up (201 bytes give 51
        // DWORDs), and the tail is zero-filled.
        std::vector<DWORD> aligned((template_.size() + 3) / 4);
        std::memcpy(aligned.data(), template_.data(), template_.size());
        dlg_ = CreateDialogIndirectParamW(
            nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(aligned.data()), parent, TrivialProc, 0);
        return dlg_;
    }
    HWND parent_ = nullptr;
    HWND dlg_ = nullptr;
    std::string template_;
};

// An ASSERT inside a check helper only leaves that helper. The window and tab-order checks
// therefore still run when the template check stops early.
TEST_P(DialogTest, MatchesItsTable) {
    const Dialog& want = GetParam();
    {
        SCOPED_TRACE("template");
        CheckTemplate(want);
    }
    HWND dlg = Create();
    // The error code is printed when creation fails.
    ASSERT_NE(dlg, nullptr) << GetLastError();
    {
        SCOPED_TRACE("window");
        CheckWindow(want, dlg);
    }
    {
        SCOPED_TRACE("tab order");
        CheckTabOrder(want, dlg);
    }
}

// Names each test after its table entry, for example Templates/DialogTest.MatchesItsTable/Page2.
INSTANTIATE_TEST_SUITE_P(Templates, DialogTest, testing::ValuesIn(Dialogs()),
                         [](const testing::TestParamInfo<Dialog>& info) {
                             return std::string(info.param.name);
                         });

// The English templates: what an English-speaking player reads, in template order ("" for
// a control without text), beside the Japanese template's controls.
struct EnglishDialog {
    const char* name;
    int id;
    const char16_t* caption;
    // One text per control in template order. The list's length must equal the Japanese template's
    // item count.
    std::vector<const char16_t*> texts;
};

void PrintTo(const EnglishDialog& d, std::ostream* os) {
    *os << d.name << " (" << d.id << ")";
}

const char16_t* const kStaticEn = u"Static";
const char16_t* const kChangeEn = u"Change";

// clang-format off
const std::vector<EnglishDialog>& EnglishDialogs() {
    // Each list has as many texts as the matching Japanese table has controls. KeyConfig has 35:
    // its first four, seven label and change pairs, a label, a group box and a change button, then
    // seven more pairs.
    static const std::vector<EnglishDialog> dialogs = {
        {"Main", IDD_MAIN, u"quorvel_config", {u"", u"Reset all to defaults"}},
        {"Page1", IDD_PAGE1, u"",
         {u"Start at 320x240 (check if the game runs slowly)", u"Start in full screen",
          u"Alpha test off (check if the screen stays black)"}},
        {"Page2", IDD_PAGE2, u"",
         {u"Turn on debug functions", u"Show the search results at start",
          u"Play the opening movie (system/op.avi) at start", u"Keyboard keys…", u"Pad buttons…",
          u"Break the point limit", u"Inputs to players…"}},
        {"Page3", IDD_PAGE3, u"",
         {u"Use DirectInput", u"Use DirectShow", u"Use DirectSound",
          u"Keep running even when an error is detected"}},
        {"Other", IDD_OTHER, u"",
         {u"Write a log", u"Log info messages", u"Log warnings", u"Log debug messages", u"Screenshot output format:", u""}},
        {"KeyConfig", IDD_KEYCONFIG, u"Keyboard key assignment",
         {kStaticEn, u"Keyboard 1", u"Back to defaults", kChangeEn,
          kStaticEn, kChangeEn, kStaticEn, kChangeEn, kStaticEn, kChangeEn, kStaticEn, kChangeEn,
          kStaticEn, kChangeEn, kStaticEn, kChangeEn, kStaticEn, kChangeEn,
          kStaticEn, u"Keyboard 2", kChangeEn,
          kStaticEn, kChangeEn, kStaticEn, kChangeEn, kStaticEn, kChangeEn, kStaticEn, kChangeEn,
          kStaticEn, kChangeEn, kStaticEn, kChangeEn, kStaticEn, kChangeEn}},
        {"KBKeyGet", IDD_KBKEYGET, u"Set a keyboard key", {u"Press the key you want to set"}},
        {"PadConfig", IDD_PADCONFIG, u"Pad buttons",
         {u"", u"Pad:", u"Game buttons", u"A (light):", u"B (medium):", u"C (heavy):",
          u"D (special):", u"", u"", u"", u""}},
        {"InputAssign", IDD_INPUTASSIGN, u"Input to player assignment",
         {u"Keyboard 1:", u"Keyboard 2:", u"Pad 1:", u"Pad 2:", u"Pad 3:", u"Pad 4:",
          u"Pad 5:", u"Pad 6:", u"", u"", u"", u"", u"", u"", u"", u""}},
    };
    return dialogs;
}
// clang-format on

class EnglishDialogTest : public testing::TestWithParam<EnglishDialog> {};

TEST_P(EnglishDialogTest, HasTheJapaneseControlsWithEnglishTexts) {
    const EnglishDialog& want = GetParam();
    // Both copies come from the module. The Japanese one is the reference here, so this test does
    // not read the Dialogs table.
    const ParsedDialog japanese = Parse(Resource(RT_DIALOG, want.id));
    const ParsedDialog english = Parse(Resource(RT_DIALOG, want.id, kEnglish));
    ASSERT_EQ(english.signature, 0xFFFF) << "extended template";
    // The shell's dialog font, which every Windows has; the main window gains DS_FIXEDSYS
    // for it, as the other templates have it.
    EXPECT_EQ(english.face, u"MS Shell Dlg");
    EXPECT_EQ(english.pointSize, 8);
    // Apart from DS_FIXEDSYS the styles must be equal, and the English copy must have that bit.
    // Main's Japanese style lacks it, so its English copy differs by exactly that bit, while for
    // the pages and pop-ups the styles are simply equal.
    EXPECT_EQ(english.style & ~DS_FIXEDSYS, japanese.style & ~DS_FIXEDSYS);
    EXPECT_NE(english.style & DS_FIXEDSYS, 0u);
    EXPECT_EQ(english.exStyle, japanese.exStyle);
    EXPECT_EQ(english.caption, want.caption);
    // As large as the Japanese one or larger: English takes more room.
    EXPECT_GE(english.cx, japanese.cx);
    EXPECT_GE(english.cy, japanese.cy);

    // The first assertion guards the indexing of the Japanese items, the second the indexing of
    // want.texts.
    ASSERT_EQ(english.items.size(), japanese.items.size());
    ASSERT_EQ(english.items.size(), want.texts.size());
    for (size_t i = 0; i < english.items.size(); ++i) {
        SCOPED_TRACE("control #" + std::to_string(i));
        const ParsedItem& e = english.items[i];
        const ParsedItem& j = japanese.items[i];
        // Ids, classes and styles must match the Japanese item at the same position, so only
        // texts, and not which controls exist, may differ by language.
        EXPECT_EQ(e.id, j.id);
        EXPECT_EQ(e.cls, j.cls);
        EXPECT_EQ(e.style, j.style) << std::hex << e.style << " vs " << j.style;
        EXPECT_EQ(e.exStyle, j.exStyle);
        EXPECT_EQ(e.text, want.texts[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, EnglishDialogTest, testing::ValuesIn(EnglishDialogs()),
                         [](const testing::TestParamInfo<EnglishDialog>& info) {
                             return std::string(info.param.name);
                         });

// String resource `id` in one language, read from its block of sixteen.
std::u16string StringIn(UINT id, WORD language) {
    // Strings are stored sixteen to a block, numbered id / 16 + 1. Id 35, for example, is in block
    // 3 at index 3, after three entries are skipped.
    const std::string block = Resource(RT_STRING, static_cast<int>(id / 16 + 1), language);
    size_t at = 0;
    // Each entry is a WORD count of UTF-16 units followed by those units, with no terminator. An
    // empty entry is just a zero count, so skipping it moves 2 bytes; the loop also stops if the
    // block ends.
    for (UINT i = 0; i < id % 16 && at + 2 <= block.size(); ++i) {
        WORD length;
        std::memcpy(&length, block.data() + at, 2);
        at += 2 + 2u * length;
    }
    // A missing block or an index past its end gives an empty string, which the callers treat as
    // no string.
    if (at + 2 > block.size())
        return {};
    WORD length;
    std::memcpy(&length, block.data() + at, 2);
    std::u16string text(length, u'\0');
    std::memcpy(text.data(), block.data() + at + 2, 2u * length);
    return text;
}

BOOL CALLBACK CollectBlock(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) {
    // String blocks are numbered; a block with a string name could not hold ids and is skipped.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT>*>(out)->push_back(
            static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

// Every string id the program carries, in either language.
std::vector<UINT> StringIds() {
    std::vector<UINT> blocks;
    EnumResourceNamesW(nullptr, RT_STRING, CollectBlock, reinterpret_cast<LONG_PTR>(&blocks));
    std::vector<UINT> ids;
    for (UINT block : blocks) {
        // Block b holds ids (b - 1) * 16 to b * 16 - 1, so block 3 covers 32 to 47. Ids empty in
        // both languages are left out.
        for (UINT id = (block - 1) * 16; id < block * 16; ++id) {
            if (!StringIn(id, kJapanese).empty() || !StringIn(id, kEnglish).empty())
                ids.push_back(id);
        }
    }
    return ids;
}

// The printf conversions of a format, in their order ("%d%s"); "%%" is none.
std::u16string Conversions(const std::u16string& format) {
    std::u16string out;
    // Collects each % and the character after it. "A : %s" gives "%s", and "100%% %d" gives "%d"
    // because the doubled percent is stepped over.
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        if (format[i + 1] == u'%') {
            ++i;
            continue;
        }
        out += format.substr(i, 2);
        ++i;
    }
    return out;
}

bool IsKana(char16_t c) {
    // The hiragana and katakana block (0x3040 to 0x30FF) plus the half-width katakana (0xFF66 to
    // 0xFF9F).
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

// The texts the system names byte for byte: tab names, the load and save boxes, list
// items and the key labels' formats.
TEST(Strings, TheSystemsOwnJapaneseTextsAreTheirBytes) {
    struct Row {
        UINT id;
        const char16_t* japanese;
    };
    const Row rows[] = {
        {IDS_TAB_DRAWING, u"描画設定"},
        {IDS_TAB_GAME, u"ゲーム設定"},
        {IDS_TAB_SYSTEM, u"システム設定"},
        {IDS_TAB_SYSTEM2, u"システム設定(2)"},
        {IDS_WARNING_CAPTION, u"警告"},
        {IDS_LOAD_FAILED_CONFIG, u"system/config.dat の読み込みに失敗しました"},
        {IDS_LOAD_FAILED_CONFIG2, u"system/config2.dat の読み込みに失敗しました"},
        {IDS_ERROR_CAPTION, u"えらー"},
        {IDS_SAVE_FAILED_CONFIG, u"ファイル、system/config.dat の保存に失敗しました"},
        {IDS_SAVE_FAILED_CONFIG2, u"ファイル、system/config2.dat の保存に失敗しました"},
        {IDS_PAD_ITEM, u"パッド%d"},
        {IDS_PAD_BUTTON_ITEM, u"ボタン%d"},
        {IDS_PLAYER_ITEM, u"PLAYER%d"},
        {IDS_KEY_ROW_LEFT, u"← : %s"},
        {IDS_KEY_ROW_RIGHT, u"→ : %s"},
        {IDS_KEY_ROW_UP, u"↑ : %s"},
        {IDS_KEY_ROW_DOWN, u"↓ : %s"},
        {IDS_KEY_ROW_A, u"A : %s"},
        {IDS_KEY_ROW_B, u"B : %s"},
        {IDS_KEY_ROW_C, u"C : %s"},
        {IDS_KEY_ROW_D, u"D : %s"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("string " + std::to_string(row.id));
        // Compared unit for unit, so even a changed space or full-width colon fails.
        EXPECT_EQ(StringIn(row.id, kJapanese), row.japanese);
    }
}

// The texts of the program's own wording are not copied here; what holds for every one of
// them is: it is there in both languages, takes the same values to format in the same
// order, and the English one has no kana (an English reader may lack the glyphs, and a
// Japanese leftover is a missed translation). Whether each fits its control is measured
// in the windows themselves, at every scale and in both languages (tests/dpi).
TEST(Strings, EveryTextIsThereInBothLanguagesAlike) {
    const std::vector<UINT> ids = StringIds();
    // The tab names at least, and the pad window's notes: the enumeration found the table.
    ASSERT_GT(ids.size(), 40u);
    for (UINT id : {IDS_TAB_DRAWING, IDS_PAD_NOTE_HELD, IDS_ASSIGN_HINT, IDS_BAD_LANGUAGE})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    for (UINT id : ids) {
        SCOPED_TRACE("string " + std::to_string(id));
        const std::u16string japanese = StringIn(id, kJapanese);
        const std::u16string english = StringIn(id, kEnglish);
        EXPECT_FALSE(japanese.empty());
        EXPECT_FALSE(english.empty());
        // Equal conversion sequences mean the same arguments format correctly whichever language's
        // text is loaded.
        EXPECT_EQ(Conversions(english), Conversions(japanese));
        // The message about a bad language is for whoever asked for it, in both.
        if (id == IDS_BAD_LANGUAGE)
            continue;
        EXPECT_EQ(std::count_if(english.begin(), english.end(), IsKana), 0)
            << "kana in the English text";
    }
    // The message about a bad language names the place and the value in both languages.
    for (WORD language : {kJapanese, kEnglish}) {
        const std::u16string badLanguage = StringIn(IDS_BAD_LANGUAGE, language);
        EXPECT_NE(badLanguage.find(u"日本語で表示します"), std::u16string::npos);
        EXPECT_NE(badLanguage.find(u"unknown language '%s' (use en or ja). Showing Japanese."),
                  std::u16string::npos);
    }
}

#pragma pack(push, 2)
// Packed to 2 bytes so the entry is 14 bytes, as stored in the group resource. Natural alignment
// would put the id and the next entry at the wrong offsets.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(Icon, IsOne32x32ImageWith256ColoursAndATransparentOutside) {
    ASSERT_EQ(Languages(RT_GROUP_ICON, IDR_MAINFRAME), std::vector<WORD>{kJapanese});
    std::string group = Resource(RT_GROUP_ICON, IDR_MAINFRAME);
    // A 6-byte header followed by exactly one entry.
    ASSERT_EQ(group.size(), 6 + sizeof(GroupIconEntry));
    WORD count;
    // The image count, after the reserved and type words.
    std::memcpy(&count, group.data() + 4, 2);
    ASSERT_EQ(count, 1);
    GroupIconEntry entry;
    std::memcpy(&entry, group.data() + 6, sizeof entry);
    EXPECT_EQ(entry.width, 32);
    EXPECT_EQ(entry.height, 32);
    EXPECT_EQ(entry.colours, 0) << "0 means 256";
    EXPECT_EQ(entry.bitCount, 8);

    // The entry's id names the RT_ICON resource that holds the one image.
    std::string image = Resource(RT_ICON, entry.id);
    // A 40-byte header, a palette of 256 four-byte colours, 32 rows of 32 one-byte pixels and an
    // AND mask of 32 rows at 4 bytes each.
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER) + 256 * 4 + 32 * 32 + 32 * 4);
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, image.data(), sizeof bih);
    EXPECT_EQ(bih.biWidth, 32);
    EXPECT_EQ(bih.biHeight, 64) << "colour image plus AND mask";
    EXPECT_EQ(bih.biBitCount, 8);
    EXPECT_EQ(bih.biCompression, static_cast<DWORD>(BI_RGB));
    // AND mask rows, bottom up, 4 bytes each: a set bit is transparent. The disc leaves the
    // corners transparent and covers the centre.
    const unsigned char* mask =
        reinterpret_cast<const unsigned char*>(image.data()) + sizeof bih + 256 * 4 + 32 * 32;
    auto transparent = [&](int x, int y) {
        // The row is 31 - y because rows run bottom up, and the most significant bit comes first.
        // For (16, 16) that is byte 15 * 4 + 2, bit 7.
        return (mask[(31 - y) * 4 + x / 8] >> (7 - x % 8)) & 1;
    };
    EXPECT_TRUE(transparent(0, 0));
    EXPECT_TRUE(transparent(31, 0));
    EXPECT_TRUE(transparent(0, 31));
    EXPECT_TRUE(transparent(31, 31));
    EXPECT_FALSE(transparent(16, 16));
    EXPECT_FALSE(transparent(16, 1));
    EXPECT_FALSE(transparent(1, 16));

    HICON icon = static_cast<HICON>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 32, 32, LR_SHARED));
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    // GetIconInfo creates bitmaps owned by the caller, which are deleted below.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm = {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    // With a colour bitmap it is 32 rows high. A monochrome icon has only the mask, which holds
    // the AND and XOR halves stacked to 64 rows.
    EXPECT_EQ(bm.bmHeight, info.hbmColor ? 32 : 64);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

// The project version as its four numbers; a version of three numbers has tweak 0.
struct FourNumbers {
    unsigned major = 0, minor = 0, patch = 0, tweak = 0;
    std::string Dotted() const {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) +
               "." + std::to_string(tweak);
    }
};

FourNumbers ProjectVersion() {
    FourNumbers v;
    const int read =
        std::sscanf(QV_PROJECT_VERSION, "%u.%u.%u.%u", &v.major, &v.minor, &v.patch, &v.tweak);
    // An expectation, so a malformed version is reported while the numbers read so far are still
    // returned.
    EXPECT_GE(read, 3) << QV_PROJECT_VERSION;
    return v;
}

TEST(Manifest, AsksForCommonControls6AndIsInEffect) {
    ASSERT_EQ(Languages(RT_MANIFEST, 1), std::vector<WORD>{kJapanese});
    std::string manifest = Resource(RT_MANIFEST, 1);
    // Plain substring searches in the raw manifest bytes, so the attribute spelling and quoting
    // must match exactly.
    for (const char* needle : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                               "publicKeyToken=\"6595b64144ccf1df\"", "level=\"asInvoker\"",
                               ">true</dpiAware>", ">PerMonitorV2, System</dpiAwareness>"})
        EXPECT_NE(manifest.find(needle), std::string::npos) << needle;
    // Per-monitor v1 (Windows 8.1, Windows 10 before 1703) is never asked for: its dialogs
    // are not rescaled by the system when the window moves to another display's scale.
    for (const char* needle : {"true/pm", "PerMonitor<", "PerMonitor,", "PerMonitor "})
        EXPECT_EQ(manifest.find(needle), std::string::npos) << needle;
    // The program's own identity carries the project version, as its version resource does:
    // all four numbers, the tweak too.
    const std::string identity =
        "name=\"Quorvel.QuorvelConfig\" version=\"" + ProjectVersion().Dotted() + "\"";
    // The manifest identity must use all four numbers, as Dotted() writes them.
    EXPECT_NE(manifest.find(identity), std::string::npos) << identity;

    // The loader activates the program's manifest, so the common controls we link against
    // are the side-by-side version 6 assembly, not the system's version 5 library.
    HMODULE comctl = nullptr;
    // Finds the module that holds InitCommonControlsEx as this program linked it. The unchanged
    // reference count means no FreeLibrary is owed.
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                       GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCWSTR>(&InitCommonControlsEx), &comctl));
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(comctl, path, MAX_PATH);
    std::u16string file = Lower(reinterpret_cast<const char16_t*>(path));
    // Lowercased, the loaded file's path must lie in the side-by-side folder of the version 6
    // assembly.
    EXPECT_NE(file.find(u"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::u16string::npos)
        << std::string(file.begin(), file.end());
}

// Without the awareness in effect Windows stretches every window as a bitmap above 100%,
// and the pixel places would be scaled twice.
TEST(Manifest, MakesTheProcessPerMonitorDpiAware) {
    using GetContextFn = HANDLE(WINAPI*)();
    using AwarenessFn = int(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // Looked up at run time rather than linked. Where user32 lacks them the program still loads,
    // and the assertions below fail instead.
    const auto getContext = reinterpret_cast<GetContextFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<AwarenessFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_NE(getContext, nullptr);
    ASSERT_NE(awarenessOf, nullptr);
    constexpr int kPerMonitorAware = 2; // DPI_AWARENESS_PER_MONITOR_AWARE
    EXPECT_EQ(awarenessOf(getContext()), kPerMonitorAware);
}

// The version as Explorer's Details tab reads it (the version API over the program's
// own file): numbers and texts from the project version, one Japanese table.
std::u16string Widened(const char* ascii) {
    // Widens byte for byte, which is right only for ASCII text such as the version string.
    return std::u16string(ascii, ascii + std::strlen(ascii));
}

class VersionInfo {
  public:
    VersionInfo() {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        DWORD ignored = 0;
        // A size of 0 means no version resource. In that case, or if reading fails, the data is
        // left empty and Loaded reports false.
        m_data.resize(GetFileVersionInfoSizeW(path, &ignored));
        if (m_data.empty() ||
            !GetFileVersionInfoW(path, 0, static_cast<DWORD>(m_data.size()), m_data.data()))
            m_data.clear();
    }
    bool Loaded() const { return !m_data.empty(); }
    // The value at `path` and its size in bytes; null when there is none.
    const void* Query(const wchar_t* path, UINT& bytes) {
        void* value = nullptr;
        bytes = 0;
        // For the root block, bytes is a size in bytes; for a string value, it is a count of
        // characters.
        if (!VerQueryValueW(m_data.data(), path, &value, &bytes))
            return nullptr;
        return value;
    }
    std::u16string Text(const std::wstring& path) {
        UINT chars = 0;
        const void* value = Query(path.c_str(), chars);
        // "(missing)" can equal no expected text, so an absent entry fails with a readable message
        // rather than a crash.
        return value ? std::u16string(static_cast<const char16_t*>(value)) : u"(missing)";
    }

  private:
    std::vector<char> m_data;
};

TEST(Version, CarriesTheProjectVersionInOneJapaneseTable) {
    ASSERT_EQ(Languages(RT_VERSION, VS_VERSION_INFO), std::vector<WORD>{kJapanese});
    const auto [major, minor, patch, tweak] = ProjectVersion();

    VersionInfo info;
    ASSERT_TRUE(info.Loaded()) << GetLastError();
    UINT bytes = 0;
    // The root path "\\" yields the fixed-size VS_FIXEDFILEINFO block.
    auto fixed = static_cast<const VS_FIXEDFILEINFO*>(info.Query(L"\\", bytes));
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(bytes, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(minor, major));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(tweak, patch));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(minor, major));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(tweak, patch));
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // Japanese (0411) with code page 932 (03A4), and no other language.
    auto translation = static_cast<const WORD*>(info.Query(L"\\VarFileInfo\\Translation", bytes));
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(bytes, 2 * sizeof(WORD)) << "exactly one language";
    EXPECT_EQ(translation[0], 0x0411);
    EXPECT_EQ(translation[1], 932);

    const std::u16string version = Widened(QV_PROJECT_VERSION);
    const struct {
        const wchar_t* name;
        std::u16string text;
    } strings[] = {
        {L"ProductName", u"quorvel_config"},
        {L"FileDescription", u"quorvel 設定ツール"},
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"LegalCopyright", u"Copyright (C) 2026 quorvel_config 開発チーム"},
        {L"OriginalFilename", u"quorvel_config.exe"},
        {L"InternalName", u"quorvel_config"},
    };
    for (const auto& s : strings) {
        SCOPED_TRACE(std::string(s.name, s.name + std::wcslen(s.name)));
        // The path names the one string table, Japanese with code page 932, for example
        // \StringFileInfo\041103a4\FileVersion.
        EXPECT_EQ(info.Text(std::wstring(L"\\StringFileInfo\\041103a4\\") + s.name), s.text);
    }
}

} // namespace
