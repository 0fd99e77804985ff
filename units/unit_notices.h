// How the unit records tell the player something. The message boxes sit in the
// window framework, which the program connects here at start-up; until then, and
// in tests that do not listen, a notice goes nowhere.
#pragma once

// Shows a text in the timed information box.
using MUnitInfoMessageFn = void (*)(const char* text);

// Installs the information box; nullptr removes it.
void vInstallUnitInfoMessage(MUnitInfoMessageFn show);
void vUnitInfoMessage(const char* text);
