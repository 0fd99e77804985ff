// The debugger output, where the map reports faults that it recovers from.
#pragma once

void vMapDebugOutput(const char* text);
