#pragma once
// CIconHandle: owns an icon that the program loaded at a size of its own (not a shared
// resource icon) and destroys it when replaced or gone.

#include <windows.h>

class CIconHandle {
  public:
    CIconHandle() = default;
    ~CIconHandle();
    CIconHandle(const CIconHandle&) = delete;
    CIconHandle& operator=(const CIconHandle&) = delete;
    CIconHandle(CIconHandle&& other) noexcept;
    // Takes `other`'s icon and destroys the one held until now: hand the new icon to
    // its window before this, so the window never shows a destroyed one.
    CIconHandle& operator=(CIconHandle&& other) noexcept;

    // Icon resource `id` of `instance` at width x height: the system picks the closest
    // image and stretches it. Null when it cannot be loaded.
    static CIconHandle Load(HINSTANCE instance, UINT id, int width, int height);

    HICON Get() const { return m_icon; }
    explicit operator bool() const { return m_icon != nullptr; }

  private:
    explicit CIconHandle(HICON icon) : m_icon(icon) {}

    HICON m_icon = nullptr;
};
