/* A stand-in for libSDL2-2.0.so.0 that gives Wine pads to read without any hardware.
 *
 * Wine's winebus.sys opens "libSDL2-2.0.so.0" with dlopen and looks its functions up in
 * that handle, so this library, found first through LD_LIBRARY_PATH, takes its place:
 * every function winebus asks for jumps straight on to the real library (loaded by its
 * absolute path), and SDL_Init attaches SDL virtual joysticks once the real one is done.
 * A thread then reads commands, one a line, from the FIFO named by QV_PAD_FIFO:
 *   b PAD BUTTON 0|1   release or press button BUTTON (1 to QV_PAD_BUTTONS) of pad PAD
 *   a PAD AXIS VALUE   move axis AXIS (1 or 2) of pad PAD to VALUE (-32768 to 32767)
 *   h PAD VALUE        turn the hat of pad PAD to VALUE (0 centred, 1 up, 2 right, 4 down, 8 left)
 * Pads count from 1, as the pad window numbers them. QV_PAD_COUNT pads (6 if unset) are
 * attached, each of type UNKNOWN with 2 axes, a hat and QV_PAD_BUTTONS buttons (12 if unset;
 * Wine takes 14 or more, or the type GAMECONTROLLER, for an Xbox-style pad and renumbers
 * its buttons), vendor 0x1209 and product PAD.
 *
 * Built with the host compiler; the few SDL types it needs are declared here by hand. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <unistd.h>

#define REAL_SDL "/usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0"
#define MAX_PADS 16

typedef struct SDL_Joystick SDL_Joystick;

/* SDL_VirtualJoystickDesc of SDL 2.26, version 1. */
typedef struct {
    uint16_t version;
    uint16_t type;
    uint16_t naxes;
    uint16_t nbuttons;
    uint16_t nhats;
    uint16_t vendor_id;
    uint16_t product_id;
    uint16_t padding;
    uint32_t button_mask;
    uint32_t axis_mask;
    const char* name;
    void* userdata;
    void (*Update)(void* userdata);
    void (*SetPlayerIndex)(void* userdata, int player_index);
    int (*Rumble)(void* userdata, uint16_t low, uint16_t high);
    int (*RumbleTriggers)(void* userdata, uint16_t left, uint16_t right);
    int (*SetLED)(void* userdata, uint8_t red, uint8_t green, uint8_t blue);
    int (*SendEffect)(void* userdata, const void* data, int size);
} VirtualJoystickDesc;

enum { kDescVersion = 1, kTypeUnknown = 0 };

/* Every function winebus looks up but SDL_Init. The table of real addresses is filled
 * before anything can call them: winebus calls SDL_Init first, and the constructor runs
 * at dlopen. */
#define FORWARDED(X)                                                                               \
    X(SDL_GameControllerAddMapping) X(SDL_GameControllerClose) X(SDL_GameControllerEventState)    \
    X(SDL_GameControllerGetAxis) X(SDL_GameControllerGetButton) X(SDL_GameControllerName)         \
    X(SDL_GameControllerOpen) X(SDL_GetError) X(SDL_GetTicks) X(SDL_HapticClose)                  \
    X(SDL_HapticDestroyEffect) X(SDL_HapticGetEffectStatus) X(SDL_HapticNewEffect)                \
    X(SDL_HapticOpenFromJoystick) X(SDL_HapticPause) X(SDL_HapticQuery) X(SDL_HapticRumbleInit)   \
    X(SDL_HapticRumblePlay) X(SDL_HapticRumbleStop) X(SDL_HapticRumbleSupported)                  \
    X(SDL_HapticRunEffect) X(SDL_HapticSetGain) X(SDL_HapticStopAll) X(SDL_HapticStopEffect)      \
    X(SDL_HapticUnpause) X(SDL_HapticUpdateEffect) X(SDL_IsGameController) X(SDL_JoystickClose)   \
    X(SDL_JoystickEventState) X(SDL_JoystickGetAxis) X(SDL_JoystickGetGUID)                       \
    X(SDL_JoystickGetGUIDString) X(SDL_JoystickGetHat) X(SDL_JoystickGetProduct)                  \
    X(SDL_JoystickGetProductVersion) X(SDL_JoystickGetSerial) X(SDL_JoystickGetType)              \
    X(SDL_JoystickGetVendor) X(SDL_JoystickInstanceID) X(SDL_JoystickIsHaptic)                    \
    X(SDL_JoystickName) X(SDL_JoystickNumAxes) X(SDL_JoystickNumBalls) X(SDL_JoystickNumButtons)  \
    X(SDL_JoystickNumHats) X(SDL_JoystickOpen) X(SDL_JoystickRumble)                              \
    X(SDL_JoystickRumbleTriggers) X(SDL_PushEvent) X(SDL_RegisterEvents)                          \
    X(SDL_WaitEventTimeout)

/* One jump per function: arguments and results pass untouched whatever their types
 * (SDL_JoystickGetGUID returns a 16-byte structure), so no signature is needed. */
#define REAL_ADDRESS(name) __attribute__((used, visibility("hidden"))) void* real_##name;
FORWARDED(REAL_ADDRESS)
#define TRAMPOLINE(name)                                                                           \
    __asm__(".text\n.globl " #name "\n.type " #name ",@function\n" #name ":\n"                   \
            "    jmp *real_" #name "(%rip)\n.size " #name ",.-" #name "\n");
FORWARDED(TRAMPOLINE)

static void* g_real;
static int (*real_Init)(uint32_t flags);
static int (*real_AttachVirtualEx)(const VirtualJoystickDesc* desc);
static SDL_Joystick* (*real_JoystickOpen)(int device_index);
static int (*real_SetVirtualButton)(SDL_Joystick* joystick, int button, uint8_t value);
static int (*real_SetVirtualAxis)(SDL_Joystick* joystick, int axis, int16_t value);
static int (*real_SetVirtualHat)(SDL_Joystick* joystick, int hat, uint8_t value);
static const char* (*real_GetError)(void);

static SDL_Joystick* g_pads[MAX_PADS];
static int g_padCount;
static int g_buttonCount;

static void* Need(const char* name) {
    void* address = dlsym(g_real, name);
    if (address == NULL) {
        fprintf(stderr, "SDL stand-in: %s missing in %s\n", name, REAL_SDL);
        abort();
    }
    return address;
}

__attribute__((constructor)) static void LoadReal(void) {
    g_real = dlopen(REAL_SDL, RTLD_NOW | RTLD_LOCAL);
    if (g_real == NULL) {
        fprintf(stderr, "SDL stand-in: %s\n", dlerror());
        abort();
    }
#define RESOLVE(name) real_##name = Need(#name);
    FORWARDED(RESOLVE)
    real_Init = (int (*)(uint32_t))Need("SDL_Init");
    real_AttachVirtualEx = (int (*)(const VirtualJoystickDesc*))Need("SDL_JoystickAttachVirtualEx");
    real_JoystickOpen = (SDL_Joystick * (*)(int)) Need("SDL_JoystickOpen");
    real_SetVirtualButton = (int (*)(SDL_Joystick*, int, uint8_t))Need("SDL_JoystickSetVirtualButton");
    real_SetVirtualAxis = (int (*)(SDL_Joystick*, int, int16_t))Need("SDL_JoystickSetVirtualAxis");
    real_SetVirtualHat = (int (*)(SDL_Joystick*, int, uint8_t))Need("SDL_JoystickSetVirtualHat");
    real_GetError = (const char* (*)(void))Need("SDL_GetError");
}

static int EnvNumber(const char* name, int fallback, int low, int high) {
    const char* value = getenv(name);
    int n = value != NULL ? atoi(value) : fallback;
    return n < low ? low : n > high ? high : n;
}

static void Apply(const char* line) {
    char kind = 0;
    int pad = 0, which = 0, value = 0;
    const int fields = sscanf(line, " %c %d %d %d", &kind, &pad, &which, &value);
    if (pad < 1 || pad > g_padCount || g_pads[pad - 1] == NULL) {
        fprintf(stderr, "SDL stand-in: no pad in '%s'\n", line);
        return;
    }
    SDL_Joystick* joystick = g_pads[pad - 1];
    if (kind == 'b' && fields == 4 && which >= 1 && which <= g_buttonCount)
        real_SetVirtualButton(joystick, which - 1, (uint8_t)(value != 0));
    else if (kind == 'a' && fields == 4 && which >= 1 && which <= 2)
        real_SetVirtualAxis(joystick, which - 1, (int16_t)value);
    else if (kind == 'h' && fields == 3)
        real_SetVirtualHat(joystick, 0, (uint8_t)which);
    else
        fprintf(stderr, "SDL stand-in: cannot read '%s'\n", line);
}

static void* ReadCommands(void* path) {
    /* Open for reading and writing: the FIFO never reaches its end between two writers,
     * and a writer's open never waits for a reader. */
    FILE* commands = fopen((const char*)path, "r+");
    if (commands == NULL) {
        perror("SDL stand-in: QV_PAD_FIFO");
        return NULL;
    }
    char line[128];
    while (fgets(line, sizeof line, commands) != NULL)
        Apply(line);
    fclose(commands);
    return NULL;
}

static void AttachPads(void) {
    g_padCount = EnvNumber("QV_PAD_COUNT", 6, 0, MAX_PADS);
    g_buttonCount = EnvNumber("QV_PAD_BUTTONS", 12, 1, 32);
    static char names[MAX_PADS][32];
    for (int pad = 1; pad <= g_padCount; ++pad) {
        snprintf(names[pad - 1], sizeof names[pad - 1], "quorvel test pad %d", pad);
        VirtualJoystickDesc desc;
        memset(&desc, 0, sizeof desc);
        desc.version = kDescVersion;
        desc.type = kTypeUnknown;
        desc.naxes = 2;
        desc.nbuttons = (uint16_t)g_buttonCount;
        desc.nhats = 1;
        desc.vendor_id = 0x1209;
        desc.product_id = (uint16_t)pad;
        desc.name = names[pad - 1];
        const int index = real_AttachVirtualEx(&desc);
        g_pads[pad - 1] = index >= 0 ? real_JoystickOpen(index) : NULL;
        if (g_pads[pad - 1] == NULL)
            fprintf(stderr, "SDL stand-in: pad %d: %s\n", pad, real_GetError());
    }
    const char* fifo = getenv("QV_PAD_FIFO");
    pthread_t reader;
    if (fifo != NULL && pthread_create(&reader, NULL, ReadCommands, strdup(fifo)) == 0)
        pthread_detach(reader);
}

int SDL_Init(uint32_t flags) {
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    const int result = real_Init(flags);
    if (result == 0)
        pthread_once(&once, AttachPads);
    return result;
}
