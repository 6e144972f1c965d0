#pragma once
// The one place where ui/ changes the encoding of text. In memory every text of the
// program is Shift-JIS bytes; Windows is always called through its UTF-16 (W)
// functions. Everything in ui/ that hands text to Windows or reads it back goes through
// SjisToUtf16 and Utf16ToSjis, which the portable codec in text/ provides.

#include "text/Utf16.h"
