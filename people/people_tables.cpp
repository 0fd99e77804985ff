#include "people/people_tables.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"

void vResetPeopleForTest() {
  for (MHouse& h : gHouses) h = MHouse();
  for (MCastle& c : gCastles) c = MCastle();
  for (MCommander& p : gCommanders) p = MCommander();
  gNoneHouse = MHouse();
  gNoneCastle = MCastle();
  gNoneCommander = MCommander();
  gHouseAllValid = 0;
  gCastleAllValid = 0;
  gCommanderAllValid = 0;
}
