// The map asks which units stand where and how they stand to each other through
// an interface of its own; this installs the answers of the real unit records.
#pragma once

// Call once at start-up (and in tests that put units on the map).
void vInstallUnitsOnMap();
