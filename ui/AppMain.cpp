// The program's entry point: the static application object is already built when this
// runs; everything else is AfxWinMain's.
#include <windows.h>

#include "ui/WinApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return AfxWinMain(instance);
}
