#pragma once
// The languages are not input's: they live in language/. This name is kept for the
// files that still include it here.
#include "language/Language.h"
