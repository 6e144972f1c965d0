/*
 * Wraps one tooltip control owned by a window. Create makes it, and Fit gives it the owner's font
 * and a wrap width scaled to the DPI. Tools are added by control handle, or by an id whose
 * rectangle Place sets and SetText relabels. Every call after a failed Create returns without
 * effect, since each one checks m_tips.
 */
#include "input/ToolTips.h"

#include <commctrl.h>

#include "ui/Dpi.h"

namespace {
// Wide enough for a tip at the window's scale, narrow enough to wrap a long one.
constexpr int kMaxTipWidth = 400;
} // namespace

bool CToolTips::Create(HWND owner) {
    // Registers the common control classes that include the tooltip class before CreateWindowExW
    // uses it.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    m_owner = owner;
    // TTS_ALWAYSTIP shows tips even while the owner is inactive; TTS_NOPREFIX keeps ampersands in
    // the text as they are.
    m_tips = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
    return m_tips != nullptr;
}

void CToolTips::Fit(UINT dpi) {
    if (m_tips == nullptr)
        return;
    ::SendMessageW(m_tips, WM_SETFONT, ::SendMessageW(m_owner, WM_GETFONT, 0, 0), FALSE);
    ::SendMessageW(m_tips, TTM_SETMAXTIPWIDTH, 0, CDpi::Scale(kMaxTipWidth, dpi));
}

void CToolTips::Add(UINT flags, UINT_PTR id, const std::wstring& text) {
    if (m_tips == nullptr)
        return;
    // Copied because lpszText takes a non-const pointer.
    std::wstring copy = text;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    // TTF_SUBCLASS lets the tooltip watch the owner's mouse messages itself, so the window need
    // not relay them.
    tool.uFlags = flags | TTF_SUBCLASS;
    tool.hwnd = m_owner;
    tool.uId = id;
    tool.lpszText = copy.data();
    ::SendMessageW(m_tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CToolTips::AddForControl(HWND control, const std::wstring& text) {
    Add(TTF_IDISHWND, reinterpret_cast<UINT_PTR>(control), text);
}

void CToolTips::AddForRect(UINT_PTR id, const std::wstring& text) {
    Add(0, id, text);
}

void CToolTips::Place(UINT_PTR id, const RECT& rect) {
    if (m_tips == nullptr)
        return;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_owner;
    tool.uId = id;
    tool.rect = rect;
    ::SendMessageW(m_tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CToolTips::SetText(UINT_PTR id, const std::wstring& text) {
    if (m_tips == nullptr)
        return;
    std::wstring copy = text;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_owner;
    tool.uId = id;
    tool.lpszText = copy.data();
    ::SendMessageW(m_tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CToolTips::Activate(bool active) {
    if (m_tips == nullptr)
        return;
    if (!active)
        ::SendMessageW(m_tips, TTM_POP, 0, 0);
    ::SendMessageW(m_tips, TTM_ACTIVATE, active, 0);
}
