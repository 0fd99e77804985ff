// The questions of the monthly steps that are about one person (a wandering
// commander taken into service, a child come of age, a trainee sent away) are asked
// beside his commander card.
#pragma once

#include "world/handles.h"

// True for yes. With the none person the plain yes/no box asks.
bool bAskWithCommanderCard(const MCommanderHandle& person, const char* text);
