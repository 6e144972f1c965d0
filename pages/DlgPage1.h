#pragma once
// Drawing: full screen, small screen, alpha test.

#include "pages/FlagPage.h"

class CDlgPage1 : public CFlagPage {
    DECLARE_DYNAMIC(CDlgPage1)

  public:
    explicit CDlgPage1(CWnd* parent = nullptr);
};
