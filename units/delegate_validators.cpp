// The delegation's target checks by purpose and the automatic works a unit may take.
#include <cstring>

#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "units/delegate_window.h"
#include "units/unit.h"

namespace {

using H = MHouseHandle;
using C = MCastleHandle;
using U = MUnitHandle;
using P = MCommanderHandle;

// A null buffer means the caller wants only the verdict, so nothing is copied. Otherwise the
// buffer must hold kRefusalBytes bytes, since strncpy pads a short text with zeros up to
// kRefusalBytes - 1. It adds no terminator to a text that fills that space, so the last byte is
// set by hand.
void vRefuse(char* buffer, const char* text) {
  if (buffer == nullptr) return;
  std::strncpy(buffer, text, kRefusalBytes - 1);
  buffer[kRefusalBytes - 1] = '\0';
}

const char* sDone() { return SJ("すでに完成しているため\n設定できません"); }

bool bSet(const H& h) { return !h.bIsNone(); }
bool bSet(const C& c) { return !c.bIsNone(); }
bool bSet(const U& u) { return !u.bIsNone(); }
bool bSet(const P& p) { return !p.bIsNone(); }
// Looks at the four handles only; the cell is separate, so callers pair this with bNoCell when
// nothing at all may be given.
bool bNoTarget(const H& h, const C& c, const U& u, const P& p) { return !bSet(h) && !bSet(c) && !bSet(u) && !bSet(p); }
// A position off the map stands for "no cell", so callers need no separate flag for it.
bool bNoCell(MPoint cell) { return !bCellInside(cell); }
// Common to the command slots: a unit in use that is not its own target.
bool bCommon(const MUnit& unit, const U& target) { return unit.bIsValid() && target.pGet() != &unit; }

// Only a cell may be given: the rest none.
bool bOnlyCell(const H& h, const C& c, const U& u, const P& p) { return bNoTarget(h, c, u, p); }

// Sorts by the kind of target: a house is refused at once, then a castle decides alone, then a
// person refuses, then a unit decides. A castle given together with a unit is therefore judged by
// the castle only.
int32_t iValidAttack(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  if (!bCommon(unit, u) || !unit.bIsArmyOrNavy() || bSet(h)) return 0;
  if (bSet(c)) {
    // An unowned castle gets its own text, so the enemy test below is reached only for castles
    // that have an owner.
    if (c->pOwner().bIsNone()) {
      vRefuse(buf, SJ("未統治城は\n設定できません"));
      return 0;
    }
    return unit.bEnemyCastle(c) ? 1 : 0;
  }
  if (bSet(p)) return 0;
  if (bSet(u)) return unit.bEnemyUnit(u) ? 1 : 0;
  // With no target left, an empty choice passes and a cell on the map fails. Most checks here
  // share this rule: 1 for "nothing chosen yet" means that the unit itself suits the purpose.
  return bNoCell(cell) ? 1 : 0;
}

// Takes armies but not navies, unlike the plain attack. The castle must be owned, floodable and
// hostile at once, and no refusal text is written, so the buffer keeps what it held.
int32_t iValidFloodAttack(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsArmy() || bSet(h)) return 0;
  if (bSet(c)) return !c->pOwner().bIsNone() && c->bCanBeFlooded() && unit.bEnemyCastle(c) ? 1 : 0;
  return bNoTarget(h, c, u, p) && bNoCell(cell) ? 1 : 0;
}

int32_t iValidOccupy(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  if (!bCommon(unit, u) || !unit.bIsArmyOrNavy() || !bOnlyCell(h, c, u, p)) return 0;
  if (bNoCell(cell)) return 1;
  // Just gold mines and ports can be occupied; other cells fail without a text.
  if (!gHexMap.bIsGoldMine(cell) && !gHexMap.bIsPort(cell)) return 0;
  const C area = gHexMap.pCastleAt(cell);
  // The none test must come first because the owner is read through the handle. Land under no
  // castle, under an unowned castle or under an enemy castle may be taken.
  if (area.bIsNone() || area->pOwner().bIsNone() || unit.bEnemyCastle(area)) return 1;
  // Only the unit's own land earns the text. A castle that is neither own nor enemy falls through
  // to the same 0 silently.
  if (unit.bOwnCastle(area)) vRefuse(buf, SJ("すでに占拠しているため\n設定できません"));
  return 0;
}

int32_t iValidSupply(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsTransport() || bSet(h)) return 0;
  if (bSet(c)) return unit.bOwnCastle(c) ? 1 : 0;
  if (bSet(p)) return 0;
  // A unit can be supplied only while it is fighting and belongs to the same house; a castle has
  // to be the unit's own.
  if (bSet(u)) return u->bIsFighting() && unit.bSameHouseUnit(u) ? 1 : 0;
  return bNoCell(cell) ? 1 : 0;
}

int32_t iValidReclaim(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  if (!bCommon(unit, u) || !unit.bIsFarming() || !bOnlyCell(h, c, u, p)) return 0;
  if (bNoCell(cell)) return 1;
  const int32_t feature = gHexMap.iFeature(cell);
  // Either of these features counts as finished. The test stands before the ownership test, so a
  // finished cell on another house's land also reports completion.
  if (feature == FEATURE_FIELD || feature == FEATURE_PADDY_3) {
    vRefuse(buf, sDone());
    return 0;
  }
  // Dry reclaiming or the other kind is enough, but the cell must lie in the house's own land in
  // both cases.
  return unit.bCellOfOwnHouse(cell) && (gHexMap.bCanReclaimDry(cell) || gHexMap.bCanReclaim(cell)) ? 1 : 0;
}

int32_t iValidFloodControl(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsFarming() || !bOnlyCell(h, c, u, p)) return 0;
  // Any wild river cell passes, whoever holds the land, since ownership is not asked here.
  return bNoCell(cell) || gHexMap.bIsWildRiver(cell) ? 1 : 0;
}

int32_t iValidBuildTown(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  if (!bCommon(unit, u) || !unit.bIsCommerce() || !bOnlyCell(h, c, u, p)) return 0;
  if (bNoCell(cell)) return 1;
  // Only this stage counts as complete. Whether a cell with an earlier stage can be built on is
  // left to bCanBuildTown below.
  if (gHexMap.iFeature(cell) == FEATURE_TOWN_3) {
    vRefuse(buf, sDone());
    return 0;
  }
  return unit.bCellOfOwnHouse(cell) && gHexMap.bCanBuildTown(cell) ? 1 : 0;
}

int32_t iValidBuildBarrier(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  if (!bCommon(unit, u) || !unit.bIsCommerce() || !bOnlyCell(h, c, u, p)) return 0;
  if (bNoCell(cell)) return 1;
  if (gHexMap.bIsBarrier(cell)) {
    vRefuse(buf, sDone());
    return 0;
  }
  return gHexMap.bIsRoad(cell) && unit.bCellOfOwnHouse(cell) ? 1 : 0;
}

// Fills table slots whose purpose can't be chosen. Unlike a null entry it can be called, and it
// refuses even an empty target.
int32_t iNever(const MUnit&, const H&, const C&, const U&, const P&, MPoint, char*) { return 0; }

int32_t iValidBuildPort(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsBuilding() || !bOnlyCell(h, c, u, p)) return 0;
  if (bNoCell(cell)) return 1;
  // The bay must have neither a port nor port works, so a second order for the same bay is refused
  // once works are there.
  return gHexMap.bIsBay(cell) && !gHexMap.bHasPortWorks(cell) && !gHexMap.bIsPort(cell) ? 1 : 0;
}

int32_t iValidRepair(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  if (!bCommon(unit, u) || !unit.bIsBuilding() || bSet(h)) return 0;
  if (bSet(c)) {
    if (!unit.bOwnCastle(c)) return 0;
    // Full defence leaves nothing to repair: 300 of 300 is refused with the text, while 299 of 300
    // passes.
    if (c->iDefence() >= c->iDefenceMax()) {
      vRefuse(buf, SJ("これ以上改修できません"));
      return 0;
    }
    return 1;
  }
  return bNoTarget(h, c, u, p) && bNoCell(cell) ? 1 : 0;
}

int32_t iValidBuildCastle(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  if (!bCommon(unit, u) || !unit.bIsBuilding() || !bOnlyCell(h, c, u, p)) return 0;
  if (bNoCell(cell)) return 1;
  // Compares the feature class, not the single feature as the town and village checks do, so each
  // feature of that class counts as already built.
  if (gHexMap.iFeatureClass(cell) == FCLASS_BRANCH_CASTLE) {
    vRefuse(buf, sDone());
    return 0;
  }
  return unit.bOwnCastle(gHexMap.pCastleAt(cell)) && gHexMap.bCanBuildBranchCastle(cell) ? 1 : 0;
}

int32_t iValidDemolish(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  if (!bCommon(unit, u) || !unit.bIsBuilding() || !bOnlyCell(h, c, u, p)) return 0;
  if (bNoCell(cell)) return 1;
  if (gHexMap.iFeature(cell) == FEATURE_NONE) return 0;
  const C area = gHexMap.pCastleAt(cell);
  // The order matters: the handle is tested for none before it is followed, and ownership is asked
  // only of a valid castle. Land outside the house's own castles is refused without a text.
  if (area.bIsNone() || !area->bIsValid() || !unit.bOwnCastle(area)) return 0;
  // Reached only for own land with some feature on it, so the text appears just where the kind of
  // terrain is the sole obstacle.
  if (gHexMap.bIsPort(cell) || gHexMap.bIsRiverOrShallows(cell) || gHexMap.bIsGoldMine(cell)) {
    vRefuse(buf, SJ("廃止できない地形は\n設定できません"));
    return 0;
  }
  return 1;
}

int32_t iValidBuildVillage(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  if (!bCommon(unit, u) || !unit.bIsBuilding() || !bOnlyCell(h, c, u, p)) return 0;
  if (bNoCell(cell)) return 1;
  if (gHexMap.iFeature(cell) == FEATURE_VILLAGE) {
    vRefuse(buf, sDone());
    return 0;
  }
  return unit.bCellOfOwnHouse(cell) && gHexMap.bCanBuildVillage(cell) ? 1 : 0;
}

int32_t iValidBuildSmithy(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  // bCommon comes first because it checks that the unit is valid before its house is read. A house
  // without gunsmiths fails here even with no target given.
  if (!bCommon(unit, u) || !unit.pHouse()->bHasGunsmiths() || !unit.bIsBuilding() || !bOnlyCell(h, c, u, p)) {
    return 0;
  }
  if (bNoCell(cell)) return 1;
  if (gHexMap.iFeature(cell) == FEATURE_SMITHY) {
    vRefuse(buf, sDone());
    return 0;
  }
  return unit.bCellOfOwnHouse(cell) && gHexMap.bCanBuildSmithy(cell) ? 1 : 0;
}

// 内応, 謀叛, 流言: a person of a hostile house who leads no house or rising.
int32_t iValidPlot(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsSpyOrNinja() || bSet(h) || bSet(c) || bSet(u)) return 0;
  if (bSet(p)) {
    return !p->bIsDaimyo() && !p->bIsUprisingOrIndependent() && unit.bEnemyOfHouse(p->pHouse()) ? 1 : 0;
  }
  return bNoCell(cell) ? 1 : 0;
}

int32_t iValidIncite(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsSpyOrNinja()) return 0;
  // A house must be the only handle given; a castle, unit or person beside it makes the choice
  // invalid.
  if (bSet(h)) return !bSet(c) && !bSet(u) && !bSet(p) && unit.bEnemyOfHouse(h) ? 1 : 0;
  return bNoTarget(h, c, u, p) && bNoCell(cell) ? 1 : 0;
}

int32_t iValidAssassinate(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsSpyOrNinja() || bSet(h) || bSet(c) || bSet(u)) return 0;
  // The person must not have a unit at the moment. Unlike iValidPlot, this check does not rule out
  // a daimyo.
  if (bSet(p)) return !p->bHasUnit() && unit.bEnemyOfHouse(p->pHouse()) ? 1 : 0;
  return bNoCell(cell) ? 1 : 0;
}

int32_t iValidDisrupt(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsSpyOrNinja() || bSet(h) || bSet(c)) return 0;
  if (bSet(u)) return unit.bEnemyUnit(u) ? 1 : 0;
  // The person is looked at only when no unit is given; a hostile unit passes whether or not a
  // person comes with it.
  return !bSet(p) && bNoCell(cell) ? 1 : 0;
}

int32_t iValidScheme(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsSpyOrNinja() || bSet(h)) return 0;
  if (bSet(c)) return !c->pOwner().bIsNone() && unit.bEnemyCastle(c) ? 1 : 0;
  return bNoTarget(h, c, u, p) && bNoCell(cell) ? 1 : 0;
}

// 同盟, 脅迫, 貢物, 推挙: another house.
int32_t iValidOtherHouse(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsEnvoy()) return 0;
  // Only the unit's own house is ruled out. Relations between the two houses, such as an existing
  // alliance, play no part in the answer.
  if (bSet(h)) return h != unit.pHouse() ? 1 : 0;
  return bNoTarget(h, c, u, p) && bNoCell(cell) ? 1 : 0;
}

int32_t iValidMarriage(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  // Validity is tested here, ahead of the shared check, because the house is read before
  // iValidOtherHouse can test the unit. A count of 0 refuses even the empty target.
  if (!unit.bIsValid() || unit.pHouse()->iHeadPrincessCount(11) < 1) return 0;
  return iValidOtherHouse(unit, h, c, u, p, cell, buf);
}

// 手切, 援軍: an ally.
int32_t iValidAlly(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsEnvoy()) return 0;
  if (bSet(h)) return unit.bAlliedWithHouse(h) ? 1 : 0;
  return bNoTarget(h, c, u, p) && bNoCell(cell) ? 1 : 0;
}

int32_t iValidPersuade(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsEnvoy() || bSet(h) || bSet(c) || bSet(p)) return 0;
  if (bSet(u)) return u->bLeaderIsPeasant() ? 1 : 0;
  return bNoCell(cell) ? 1 : 0;
}

// Accepts no target of any kind, so 1 means a valid envoy with nothing chosen. The four checks
// below build on it.
int32_t iValidCourt(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsEnvoy()) return 0;
  return bNoTarget(h, c, u, p) && bNoCell(cell) ? 1 : 0;
}

// The court check runs first, so the mission's own condition is asked only of a valid envoy. The
// next three follow the same pattern with their own conditions.
int32_t iValidMediate(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  return iValidCourt(unit, h, c, u, p, cell, buf) != 0 && unit.bMissionStillValidMediate() ? 1 : 0;
}
int32_t iValidSubjugate(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  return iValidCourt(unit, h, c, u, p, cell, buf) != 0 && unit.bMissionStillValidSubjugate() ? 1 : 0;
}
int32_t iValidImperialEnemy(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  return iValidCourt(unit, h, c, u, p, cell, buf) != 0 && unit.bMissionStillValidImperialEnemy() ? 1 : 0;
}
int32_t iValidLiftEnemy(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char* buf) {
  return iValidCourt(unit, h, c, u, p, cell, buf) != 0 && unit.bMissionStillValidLiftEnemy() ? 1 : 0;
}

int32_t iValidWinOver(const MUnit& unit, const H& h, const C& c, const U& u, const P& p, MPoint cell, char*) {
  if (!bCommon(unit, u) || !unit.bIsEnvoy() || bSet(h) || bSet(c)) return 0;
  if (bSet(u)) return u->bLeaderIsIndependent() ? 1 : 0;
  return !bSet(p) && bNoCell(cell) ? 1 : 0;
}

// Open to every kind of unit. The house and person are ignored, a castle decides alone, and
// another unit as target leaves the decision to the cell.
int32_t iValidMove(const MUnit& unit, const H&, const C& c, const U& u, const P&, MPoint cell, char*) {
  if (u.pGet() == &unit) return 0;
  if (bSet(c)) return unit.bOwnCastle(c) ? 1 : 0;
  // Only the exact pair (-1, -1) means no cell here. A cell such as (-1, 5) goes on to the next
  // line and fails there for being off the map.
  if (cell.x == -1 && cell.y == -1) return 1;
  // bCellInside must stay first, so the terrain and blocking lookups receive only cells on the
  // map.
  return bCellInside(cell) && gHexMap.iTerrain(cell) != TERRAIN_MOUNTAINS && !gHexMap.bIsBlocked(cell) ? 1 : 0;
}

int32_t iValidAny(const MUnit&, const H&, const C&, const U&, const P&, MPoint, char*) { return 1; }

bool bAutoFarming(const MUnit& unit) { return unit.bIsFarming(); }
bool bAutoCommerce(const MUnit& unit) { return unit.bIsCommerce(); }
bool bAutoBuilding(const MUnit& unit) { return unit.bIsBuilding(); }
bool bAutoSmithy(const MUnit& unit) {
  // The house is checked for validity before it is asked about gunsmiths.
  return unit.bIsBuilding() && unit.pHouse()->bIsValid() && unit.pHouse()->bHasGunsmiths();
}
bool bAutoNever(const MUnit&) { return false; }

}  // namespace

// Indexed by purpose, so the order of the entries is fixed: moving one gives a purpose another's
// rules. Slots 38 to 43 are null and must be tested before a call; slots 8 and 15 hold iNever,
// which is callable. Checks repeat where purposes share rules, as iValidPlot does in slots 16 to
// 18.
const MDelegateValidator gDelegateValidators[kDelegateSlots] = {
    iValidAttack,
    iValidFloodAttack,
    iValidOccupy,
    iValidSupply,
    iValidReclaim,
    iValidFloodControl,
    iValidBuildTown,
    iValidBuildBarrier,
    iNever,
    iValidBuildPort,
    iValidRepair,
    iValidBuildCastle,
    iValidDemolish,
    iValidBuildVillage,
    iValidBuildSmithy,
    iNever,
    iValidPlot,
    iValidPlot,
    iValidPlot,
    iValidIncite,
    iValidAssassinate,
    iValidDisrupt,
    iValidScheme,
    iValidOtherHouse,
    iValidMarriage,
    iValidAlly,
    iValidOtherHouse,
    iValidOtherHouse,
    iValidAlly,
    iValidOtherHouse,
    iValidPersuade,
    iValidCourt,
    iValidCourt,
    iValidMediate,
    iValidSubjugate,
    iValidImperialEnemy,
    iValidLiftEnemy,
    iValidWinOver,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    iValidMove,
    iValidAny,
};

// Position decides the work: 0 and 1 need a farming unit, 2 and 3 commerce, 5 to 8 building, and 9
// building plus gunsmiths. Entries 4, 10 and 11 refuse every unit but are still callable, so no
// null test is needed.
const MAutoWorkTest gAutoWorkTests[12] = {
    bAutoFarming,  bAutoFarming,  bAutoCommerce, bAutoCommerce, bAutoNever, bAutoBuilding,
    bAutoBuilding, bAutoBuilding, bAutoBuilding, bAutoSmithy,   bAutoNever, bAutoNever,
};

const int32_t gAutoWorkPictures[12] = {206, 207, 208, 209, 281, 211, 212, 213, 214, 215, 216, 186};
