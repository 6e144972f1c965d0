/*
 * Finds, for each of up to eight lists in a dialog, the static text to its left on the same row,
 * and draws that label in swapped colours while its bit in the lit mask is set. Attach must run
 * first to fill the labels. Light records the mask and repaints only the labels whose bit changed.
 * The dialog's WM_CTLCOLORSTATIC handling then calls ColorFor, which reads that mask to pick the
 * colours.
 */
#include "input/LitLabels.h"

namespace {
RECT RectIn(HWND dialog, HWND child) {
    RECT rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool IsStatic(HWND window) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    return ::lstrcmpiW(name, L"Static") == 0;
}
} // namespace

void CLitLabels::Attach(HWND dialog, const int* listIds, int count) {
    // Lists beyond kMaxLists are ignored, since each needs its own bit in the mask and its own
    // slot in m_labels.
    m_count = count < kMaxLists ? count : kMaxLists;
    m_lit = 0;
    for (int i = 0; i < m_count; ++i) {
        m_labels[i] = nullptr;
        HWND list = ::GetDlgItem(dialog, listIds[i]);
        if (list == nullptr)
            continue;
        const RECT box = RectIn(dialog, list);
        LONG nearest = 0;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!IsStatic(child))
                continue;
            const RECT text = RectIn(dialog, child);
            // Vertical overlap with the list: text 10 to 24 and a list 8 to 30 share a row. The
            // test below lets the label's right edge reach one pixel past the list's left edge.
            const bool onRow = text.top < box.bottom && text.bottom > box.top;
            if (onRow && text.right <= box.left + 1 &&
                (m_labels[i] == nullptr || text.right > nearest)) {
                m_labels[i] = child;
                nearest = text.right;
            }
        }
    }
}

void CLitLabels::Light(unsigned mask) {
    // XOR keeps only the bits that differ: old 0b0101 and new 0b0110 give 0b0011, so lists 0 and 1
    // repaint and list 2 stays as drawn.
    const unsigned changed = mask ^ m_lit;
    m_lit = mask;
    for (int i = 0; i < m_count; ++i) {
        if ((changed & (1u << i)) && m_labels[i] != nullptr)
            ::InvalidateRect(m_labels[i], nullptr, TRUE);
    }
}

HBRUSH CLitLabels::ColorFor(HWND control, HDC dc) const {
    for (int i = 0; i < m_count; ++i) {
        if (control == m_labels[i] && (m_lit & (1u << i)))
            return LitColours(dc);
    }
    return nullptr;
}

HBRUSH CLitLabels::LitColours(HDC dc) {
    // A static's own colours are the window text on the dialog's face; lit swaps them.
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    return ::GetSysColorBrush(COLOR_WINDOWTEXT);
}
