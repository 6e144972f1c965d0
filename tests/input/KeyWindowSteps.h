#pragma once
// Steps shared by the key window's tests: the default keys and labels, reading the labels,
// and a change made as a person makes it (click "変更", press a real key in the capture
// window once it has the foreground).

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "config/ConfigData.h"
#include "input/DlgKeyConfig.h"
#include "tests/support/win/ModalDriver.h"

using Keys = std::array<std::uint32_t, CConfigData::kKeyCount>;
using Labels = std::array<std::string, CDlgKeyConfig::kRowCount>;

// KeyAssign's defaults, entry = 2 x action + keyboard.
extern const Keys kDefaultKeys;

Keys ConfigKeys();
void SetConfigKeys(const Keys& keys);
Labels ShownLabels(HWND dialog);
// The capture window, found by its caption in either language; null when it is not open.
HWND CaptureWindow();
// A click on a button as the button reports it.
void ClickButton(HWND dialog, int id);

// Waits for the key window, clicks the change button of `row`, runs `press` once the
// capture window has the foreground, and waits until the capture window is gone.
void AddCaptureSteps(ModalDriver& driver, CDlgKeyConfig& dlg, int row, std::function<void()> press);
