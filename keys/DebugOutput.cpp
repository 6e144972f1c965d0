/*
 * Sends each debug line to a replaceable sink when one is set, and otherwise to OutputDebugStringA
 * on Windows or nowhere on other platforms.
 */
#include "keys/DebugOutput.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void PlatformDebugOutput(const char* line) {
#ifdef _WIN32
    OutputDebugStringA(line);
#else
    (void)line;
#endif
}

DebugSink g_sink = nullptr;

}  // namespace

void WriteDebugLine(const char* line) {
    if (g_sink)
        g_sink(line);
    else
        PlatformDebugOutput(line);
}

DebugSink SetDebugSink(DebugSink sink) {
    DebugSink previous = g_sink;
    g_sink = sink;
    return previous;
}
