/*
 * Writes each fault as one line to stderr and counts it until the reset.
 */
#include "world/data_faults.h"

#include <cstdio>

namespace {

int32_t gFaults = 0;

}  // namespace

void vReportDataFault(const char* what) {
  ++gFaults;
  std::fprintf(stderr, "Zanmaru: damaged game data: %s\n", what);
}

int32_t iDataFaultCount() { return gFaults; }

void vResetDataFaults() { gFaults = 0; }
