#pragma once
// Diagnostic lines for a developer's debugger, never for the player: on Windows
// OutputDebugStringA; natively nowhere. Tests swap in a sink to read them.

using DebugSink = void (*)(const char* line);

void WriteDebugLine(const char* line);
// Returns the previous sink; nullptr restores the platform's own output.
DebugSink SetDebugSink(DebugSink sink);
