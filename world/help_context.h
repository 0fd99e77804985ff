// The help context: which page of the help file the help menu's context command
// opens. Every window sets it as it draws itself.
#pragma once

#include <cstdint>

extern int32_t gHelpContext;

constexpr int32_t kInitialHelpContext = 1050;

int32_t iHelpContext();
int32_t iSetHelpContext(int32_t n);
