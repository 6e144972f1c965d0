#pragma once
// The choice of language is not input's: it lives in language/. This name is kept for
// the files that still include it here.
#include "language/LanguageChoice.h"
