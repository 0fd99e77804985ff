// After a load: the chains of castles of every house and of persons of every
// castle are checked against the records they link, and repaired where a damaged
// or hand-edited file makes them disagree.
#pragma once

#include <cstdint>

// A house's chain keeps, in their stored order, the castles that name the house as
// owner, each once; castles that name it but were missing are added, the capital
// first. A castle's chain keeps, in their stored order, the persons in use whose
// castle it is, each once; a daimyo or retainer of the castle who leads no unit and
// was missing takes his place by precedence; anyone else in no chain is linked to
// nobody. A loop ends a chain. Each repair is reported as a data fault. Answers
// how many repairs were made.
int32_t iRepairChainsAfterLoad();
