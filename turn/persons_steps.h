// The persons' monthly and yearly steps of the calendar (deaths by age, promotions
// by merit, risings of ronin, ronin entering service at castles and on the road,
// debuts, daughters coming of age and born) are MTurnEngine's own steps; these are
// the parts of them that stand on their own.
#pragma once

#include <cstdint>

#include "world/handles.h"

class MCommanderList;

// The age past which a person may die of age: 10 x lifespan class + 30, 10 more
// with a long-life treasure.
int32_t iLifeLimit(const MCommanderHandle& person);
// The rank a retainer's merit earns: 4 from 500, 3 from 300, 2 from 150, 1 from 50.
int32_t iRankForMerit(int32_t merit);
// Shows the month's promotions of the players' houses, house by house.
void vShowPromotions(MCommanderList& promoted);
// The promotions of one house: its politician or an information box, its head,
// and the promoted person or the list of them.
void vReportPromotions(const MHouseHandle& house, MCommanderList& promoted);
