// bench_font_probe: the cost of the font check on its own, in a fresh process as at the
// tool's start, once the font system runs. Times CFontFallback::FaceFor over the templates the tool
// creates before its main window shows (the main window and its four pages) and prints the
// milliseconds, then the face chosen for each ("-" where the template keeps its own).
#include <windows.h>

#include <cstdio>

#include "res/resource.h"
#include "ui/DialogTemplate.h"
#include "ui/FontFallback.h"

int main() {
    const UINT templates[] = {IDD_MAIN, IDD_PAGE1, IDD_PAGE2, IDD_PAGE3, IDD_OTHER};
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    bool changed[5] = {};
    // The font system's own start (under Wine, reading every installed font file) comes
    // with the first font any window realises, the tool's and the floor's alike: paid
    // here, untimed, on a face of no template.
    LOGFONTW warm = {};
    warm.lfHeight = -12;
    lstrcpyW(warm.lfFaceName, L"Arial");
    CFontFallback::HasGlyphs(warm, L"A");
    QueryPerformanceCounter(&start);
    for (int i = 0; i < 5; ++i) {
        const CDialogTemplate dialog =
            CDialogTemplate::Load(GetModuleHandleW(nullptr), templates[i]);
        changed[i] = CFontFallback::FaceFor(dialog).has_value();
    }
    QueryPerformanceCounter(&end);
    std::printf("%.2f", 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                            static_cast<double>(frequency.QuadPart));
    for (bool c : changed)
        std::printf(" %s", c ? "other-face" : "-");
    std::printf("\n");
    return 0;
}
