/*
 * Keeps one global help page number; setting it returns the new value.
 */
#include "world/help_context.h"

int32_t gHelpContext = kInitialHelpContext;

int32_t iHelpContext() { return gHelpContext; }
int32_t iSetHelpContext(int32_t n) { return gHelpContext = n; }
