/*
 * Finds the function's address in its DLL, looked up in the system folder, at most once per
 * object.
 */
#include "ui/LateFunction.h"

#include <string>

FARPROC CLateFunctionBase::Address() {
    if (m_tried)
        return m_address;
    // This is set before anything can fail, so a failed load or lookup is not retried, and later
    // calls return null.
    m_tried = true;
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + m_dll;
    if (HMODULE module = ::LoadLibraryW(path.c_str()))
        m_address = ::GetProcAddress(module, m_name);
    return m_address;
}
