// Faults found in stored game data that the program works around instead of
// following: a loop in the links of a record chain, a walk that would not end.
// Each is written to the standard error stream and counted, so that the loader and
// the tests can tell a damaged world from a sound one.
#pragma once

#include <cstdint>

void vReportDataFault(const char* what);
int32_t iDataFaultCount();
void vResetDataFaults();
