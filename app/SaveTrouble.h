#pragma once
// Why a settings file could not be saved, in a line for the player under the error
// box's own text: the store only says that it failed. Looked for after the failure, by
// asking the system about the file and its folder as they are now.

#include <windows.h>

class CSaveTrouble {
  public:
    // The string resource naming the cause for `name` ("config.dat"), or 0 when no
    // cause can be told.
    static UINT Of(const char* name);
};
