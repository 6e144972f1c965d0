/*
 * Owns one icon handle and destroys it when destroyed or assigned over; moves hand the handle on
 * and leave the source null, so one object destroys it.
 */
#include "ui/IconHandle.h"

#include <utility>

CIconHandle::~CIconHandle() {
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

CIconHandle::CIconHandle(CIconHandle&& other) noexcept
    : m_icon(std::exchange(other.m_icon, nullptr)) {}

CIconHandle& CIconHandle::operator=(CIconHandle&& other) noexcept {
    if (this != &other) {
        if (m_icon != nullptr)
            DestroyIcon(m_icon);
        m_icon = std::exchange(other.m_icon, nullptr);
    }
    return *this;
}

// A failed load gives an object holding null, which the destructor skips.
CIconHandle CIconHandle::Load(HINSTANCE instance, UINT id, int width, int height) {
    return CIconHandle(static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, LR_DEFAULTCOLOR)));
}
