// What the pads look like to a Windows program through winmm, the way the pad window
// reads them.
//   qv_pad_probe wait COUNT SECONDS   exit 0 once pads 1 to COUNT all answer, 1 after SECONDS
//   qv_pad_probe watch SECONDS        print each pad's buttons, axes and hat as they change
// Wine lists the pads a few seconds after its first process starts, and winmm looks for
// new ones only every 2 s, so the tests wait for all of them before they begin.
#include <windows.h>

#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxPads = 16;

bool Read(int pad, JOYINFOEX& info) {
    info = {};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    return ::joyGetPosEx(JOYSTICKID1 + static_cast<UINT>(pad), &info) == JOYERR_NOERROR;
}

int Answering(int count) {
    int answering = 0;
    JOYINFOEX info;
    for (int pad = 0; pad < count; ++pad)
        answering += Read(pad, info) ? 1 : 0;
    return answering;
}

void Describe(int pad) {
    JOYCAPSW caps = {};
    if (::joyGetDevCapsW(JOYSTICKID1 + static_cast<UINT>(pad), &caps, sizeof caps) ==
        JOYERR_NOERROR)
        std::printf("pad %d: vendor %04x product %04x, %u buttons, %u axes\n", pad + 1, caps.wMid,
                    caps.wPid, caps.wNumButtons, caps.wNumAxes);
}

int Wait(int count, int seconds) {
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    int answering = 0;
    while ((answering = Answering(count)) < count && ::GetTickCount() < end)
        ::Sleep(250);
    std::printf("%d of %d pads answer\n", answering, count);
    for (int pad = 0; pad < count; ++pad)
        Describe(pad);
    std::fflush(stdout);
    return answering == count ? 0 : 1;
}

int Watch(int seconds) {
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    JOYINFOEX last[kMaxPads] = {};
    bool seen[kMaxPads] = {};
    while (::GetTickCount() < end) {
        for (int pad = 0; pad < kMaxPads; ++pad) {
            JOYINFOEX now;
            if (!Read(pad, now))
                continue;
            if (!seen[pad] || now.dwButtons != last[pad].dwButtons ||
                now.dwXpos != last[pad].dwXpos || now.dwYpos != last[pad].dwYpos ||
                now.dwPOV != last[pad].dwPOV) {
                std::printf("pad %d: buttons %08lx x %lu y %lu hat %lu\n", pad + 1,
                            static_cast<unsigned long>(now.dwButtons),
                            static_cast<unsigned long>(now.dwXpos),
                            static_cast<unsigned long>(now.dwYpos),
                            static_cast<unsigned long>(now.dwPOV));
                std::fflush(stdout);
            }
            last[pad] = now;
            seen[pad] = true;
        }
        ::Sleep(20);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "wait") == 0)
        return Wait(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "watch") == 0)
        return Watch(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: qv_pad_probe wait COUNT SECONDS | watch SECONDS\n");
    return 2;
}
