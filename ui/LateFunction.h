#pragma once
// CLateFunction: a function of a system DLL that only some runs need, loaded the first
// time it is asked for instead of at start.
//
// Every DLL the exe imports is mapped, with all it imports in turn, before the first
// window shows; under Wine winmm.dll brings ole32, combase and rpcrt4, and shell32.dll
// shlwapi and shcore, megabytes of a start that needs none of them. The DLL is taken from
// the system folder only (never from the game's folder) and stays loaded to the end.
//
//   static CLateFunction<decltype(::joyGetPosEx)> joyGetPosEx(L"winmm.dll", "joyGetPosEx");
//   if (auto* function = joyGetPosEx.Get()) function(id, &info);

#include <windows.h>

class CLateFunctionBase {
  protected:
    CLateFunctionBase(const wchar_t* dll, const char* name) : m_dll(dll), m_name(name) {}
    // The function's address, loading its DLL on the first call; null when either is
    // missing.
    FARPROC Address();

  private:
    const wchar_t* m_dll;
    const char* m_name;
    FARPROC m_address = nullptr;
    bool m_tried = false;
};

template <typename Function> class CLateFunction : private CLateFunctionBase {
  public:
    CLateFunction(const wchar_t* dll, const char* name) : CLateFunctionBase(dll, name) {}
    Function* Get() { return reinterpret_cast<Function*>(reinterpret_cast<void*>(Address())); }
};
