#pragma once
// CCmdTarget and message tables: which member function handles which message.
//
// Each class that handles messages overrides GetMessageTable() and keeps its entries in
// a static const array inside it; the table names its base class's table, so a lookup
// tries the most derived class first and the first matching entry wins (a derived entry
// for IDOK overrides CDialog's). One dispatcher, DispatchMessageTable(), serves all.
//
//   class CDlgMain : public CDialog {
//     protected:
//       const MessageTable* GetMessageTable() const override;
//       void OnPaint();
//       HCURSOR OnQueryDragIcon();
//       void OnTabSelChange(NMHDR* header, LRESULT* result);
//       void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
//       void OnResetAll();
//   };
//
//   const MessageTable* CDlgMain::GetMessageTable() const {
//       static const MessageEntry entries[] = {
//           OnMessageEntry(WM_PAINT, &CDlgMain::OnPaint),
//           OnMessageEntry(WM_QUERYDRAGICON, &CDlgMain::OnQueryDragIcon),
//           OnNotifyEntry(TCN_SELCHANGE, 1011, &CDlgMain::OnTabSelChange),
//           OnMessageEntry(WM_KEYDOWN, &CDlgMain::OnKeyDown),
//           OnControlEntry(BN_CLICKED, 1063, &CDlgMain::OnResetAll),
//       };
//       static const MessageTable table(CDialog::GetMessageTable(), entries);
//       return &table;
//   }
//
// (Defining the array inside the member function gives it the class's access to
// protected handlers; the qualified call CDialog::GetMessageTable() is not virtual.)
//
// Entry helpers, by what they match and the handler they take:
//   OnCommandEntry(id, &X::F)          WM_COMMAND from id: a click, menu item or accelerator
//                                      (notification codes 0 and 1); void F()
//   OnControlEntry(code, id, &X::F)    WM_COMMAND with this notification code from control id,
//                                      e.g. BN_CLICKED, CBN_SELCHANGE; void F()
//   OnNotifyEntry(code, id, &X::F)     WM_NOTIFY with this code from control id;
//                                      void F(NMHDR*, LRESULT* result), result preset to 0
//   OnMessageEntry(msg, &X::F)         any other message, by the handler's signature:
//                                      void F()                       (WM_PAINT, WM_DESTROY)
//                                      HCURSOR F()                    (WM_QUERYDRAGICON)
//                                      void F(UINT nChar, UINT nRepCnt, UINT nFlags)
//                                        (WM_KEYDOWN: wParam, LOWORD and HIWORD of lParam)
//                                      LRESULT F(WPARAM, LPARAM)      (raw)
// A handler's return value (or *result) becomes the message's result.

#include <windows.h>

#include <cstddef>
#include <type_traits>

#include "ui/RuntimeClass.h"

class CCmdTarget;

struct MessageEntry {
    using VoidFn = void (CCmdTarget::*)();
    using NotifyFn = void (CCmdTarget::*)(NMHDR*, LRESULT*);
    using KeyFn = void (CCmdTarget::*)(UINT, UINT, UINT);
    using CursorFn = HCURSOR (CCmdTarget::*)();
    using RawFn = LRESULT (CCmdTarget::*)(WPARAM, LPARAM);
    enum class Call { Void, Notify, Key, Cursor, Raw };

    // `code` value for OnCommandEntry: a click or menu item (0) or an accelerator (1).
    static constexpr UINT kCommandCodes = ~0u;

    UINT message;
    UINT code; // WM_COMMAND / WM_NOTIFY only
    UINT id;   // WM_COMMAND / WM_NOTIFY only
    Call call;
    union {
        VoidFn onVoid;
        NotifyFn onNotify;
        KeyFn onKey;
        CursorFn onCursor;
        RawFn onRaw;
    };

    constexpr MessageEntry(UINT msg, UINT c, UINT i, VoidFn f)
        : message(msg), code(c), id(i), call(Call::Void), onVoid(f) {}
    constexpr MessageEntry(UINT msg, UINT c, UINT i, NotifyFn f)
        : message(msg), code(c), id(i), call(Call::Notify), onNotify(f) {}
    constexpr MessageEntry(UINT msg, UINT c, UINT i, KeyFn f)
        : message(msg), code(c), id(i), call(Call::Key), onKey(f) {}
    constexpr MessageEntry(UINT msg, UINT c, UINT i, CursorFn f)
        : message(msg), code(c), id(i), call(Call::Cursor), onCursor(f) {}
    constexpr MessageEntry(UINT msg, UINT c, UINT i, RawFn f)
        : message(msg), code(c), id(i), call(Call::Raw), onRaw(f) {}

    bool Matches(UINT msg, WPARAM wParam, LPARAM lParam) const;
};

class MessageTable {
  public:
    constexpr explicit MessageTable(const MessageTable* base) : m_base(base) {}
    template <std::size_t N>
    constexpr MessageTable(const MessageTable* base, const MessageEntry (&entries)[N])
        : m_base(base), m_entries(entries), m_count(N) {}

    const MessageTable* Base() const { return m_base; }
    const MessageEntry* begin() const { return m_entries; }
    const MessageEntry* end() const { return m_entries + m_count; }

  private:
    const MessageTable* m_base = nullptr;
    const MessageEntry* m_entries = nullptr;
    std::size_t m_count = 0;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
  public:
    // Runs the first matching entry of this object's tables; false when none matches.
    bool DispatchMessageTable(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Offers a command, as a WM_COMMAND from `id` with notification `code`, to the tables.
    bool OnCmdMsg(UINT id, UINT code);

  protected:
    CCmdTarget() = default;
    virtual const MessageTable* GetMessageTable() const; // CCmdTarget's own is empty

  private:
    LRESULT Invoke(const MessageEntry& entry, WPARAM wParam, LPARAM lParam);
};

namespace message_table_detail {
template <class T> constexpr void RequireTarget() {
    static_assert(std::is_base_of_v<CCmdTarget, T>, "handlers must be members of a CCmdTarget");
}
} // namespace message_table_detail

template <class T> constexpr MessageEntry OnCommandEntry(UINT id, void (T::*handler)()) {
    message_table_detail::RequireTarget<T>();
    return MessageEntry(WM_COMMAND, MessageEntry::kCommandCodes, id,
                        static_cast<MessageEntry::VoidFn>(handler));
}

template <class T> constexpr MessageEntry OnControlEntry(UINT code, UINT id, void (T::*handler)()) {
    message_table_detail::RequireTarget<T>();
    return MessageEntry(WM_COMMAND, code, id, static_cast<MessageEntry::VoidFn>(handler));
}

template <class T>
constexpr MessageEntry OnNotifyEntry(UINT code, UINT id, void (T::*handler)(NMHDR*, LRESULT*)) {
    message_table_detail::RequireTarget<T>();
    return MessageEntry(WM_NOTIFY, code, id, static_cast<MessageEntry::NotifyFn>(handler));
}

template <class T> constexpr MessageEntry OnMessageEntry(UINT message, void (T::*handler)()) {
    message_table_detail::RequireTarget<T>();
    return MessageEntry(message, 0, 0, static_cast<MessageEntry::VoidFn>(handler));
}

template <class T> constexpr MessageEntry OnMessageEntry(UINT message, HCURSOR (T::*handler)()) {
    message_table_detail::RequireTarget<T>();
    return MessageEntry(message, 0, 0, static_cast<MessageEntry::CursorFn>(handler));
}

template <class T>
constexpr MessageEntry OnMessageEntry(UINT message, void (T::*handler)(UINT, UINT, UINT)) {
    message_table_detail::RequireTarget<T>();
    return MessageEntry(message, 0, 0, static_cast<MessageEntry::KeyFn>(handler));
}

template <class T>
constexpr MessageEntry OnMessageEntry(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
    message_table_detail::RequireTarget<T>();
    return MessageEntry(message, 0, 0, static_cast<MessageEntry::RawFn>(handler));
}
