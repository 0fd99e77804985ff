// The help context: the number the help command hands to the help viewer. Every
// screen window sets its own number when it draws itself, so that help opens on the
// page of the window the player looks at; the main window's help command reads it.
#pragma once

#include <cstdint>

constexpr int32_t kInitialHelpContext = 1050;

int32_t iHelpContext();
// Stores n and returns it.
int32_t iSetHelpContext(int32_t n);

// Back to the context of the program's start.
void vResetHelpContextForTest();
