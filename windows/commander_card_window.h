// The commander card "捕虜": the player whose house took a captive decides his fate
// on it: offer service, release, put to death, or look at his commander window.
#pragma once

#include <cstdint>

#include "world/handles.h"

// Creates the card in its captive form for the captor's house and the captive,
// runs it modally, pauses, closes and destroys it. Answers the fate chosen: 0
// release, 1 death, 2 service.
int32_t iRunCaptiveCard(const MHouseHandle& captorHouse, const MCommanderHandle& captive);
