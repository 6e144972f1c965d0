#pragma once
// System: DirectX components (boxes allow what the bits forbid), keep running on errors.

#include "pages/FlagPage.h"

class CDlgPage3 : public CFlagPage {
    DECLARE_DYNAMIC(CDlgPage3)

  public:
    explicit CDlgPage3(CWnd* parent = nullptr);
};
