// The composition root's wiring: every service the engine asks of the game,
// answered by the game's own objects.
#pragma once

// Installs them all; start-up calls it before anything can ask.
void vInstallProgramServices();
