/*
 * Keeps one program-wide help number that lasts until the next set or reset.
 */
#include "ui/help_context.h"

namespace {

int32_t gHelpContext = kInitialHelpContext;

}  // namespace

int32_t iHelpContext() { return gHelpContext; }
int32_t iSetHelpContext(int32_t n) { return gHelpContext = n; }

void vResetHelpContextForTest() { gHelpContext = kInitialHelpContext; }
