/*
 * Works out where a wandering ronin heads next, flashes cells on the main map, and checks or hands
 * out given names for generated persons. The ronin's route tries castles in a fixed order of
 * preference, and a helper that finds nothing returns the none castle so that the next choice can
 * take over. The flashing calls all end in one routine that takes a list of cells. The spare names
 * share one running index that lives on between calls, so it has to be put back when a game starts
 * or loads.
 */
#include "turn/turn_helpers.h"
#include "battle/field/field_battle.h"

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

// The range for full names takes in the next generation, 717 to 732. The uprising leaders from 733
// on lie outside it and have their own test.
constexpr int32_t kFirstTestedPerson = 1;
constexpr int32_t kLastTestedPerson = 732;
constexpr int32_t kFirstNextGeneration = 717;
constexpr int32_t kLastNextGeneration = 732;
constexpr int32_t kFirstUprisingLeader = 733;
constexpr int32_t kLastUprisingLeader = 742;
constexpr int32_t kRingWidth = 4;
// The rings start at 0, 4, 8 and so on up to 172, so the search reaches out to 176.
constexpr int32_t kLastRingStart = 172;
// Only a smaller distance counts, so a castle 327 or more away is never chosen as the nearest.
constexpr int32_t kNearestCastleLimit = 327;
constexpr int32_t kArrivalSound = 5;
constexpr int32_t kArrivalFlashes = 4;

const char* const kSpareNames[kSpareNameCount] = {
    "茜", "朱", "紅", "紫", "藍", "蒼", "翠", "緑", "彩", "桜", "桃", "菊", "藤", "橘", "葵", "椿",
    "楓", "桂", "桐", "梓", "篠", "蘭", "杏", "柚", "麻", "蔦", "皐", "花", "華", "梢", "萌", "香",
    "薫", "風", "雪", "霞", "霧", "露", "渚", "波", "潮", "汀", "澪", "鶴", "蛍", "蝶", "月", "星",
    "輝", "光", "瞳", "円", "環", "玉", "珠", "宝", "鞠", "絹", "錦", "弓", "琴", "鈴", "栞", "都",
    "京", "里", "佳", "美", "麗", "妙", "雅", "綾", "優", "秀", "悠", "遥", "智", "清", "静", "忍",
    "唯", "幸", "福", "寿", "慶", "恵", "昌", "栄", "満", "希", "望", "夢", "文", "史", "舞", "詩",
    "唄", "歌", "巴", "伏", "夕顔", "明石", "玉鬘", "空蝉", "藤壺", "三宮", "六条", "末摘花", "牡丹",
};

// Runs on through the game; a start or a load puts it back.
int32_t gSpareNameIndex = 0;



// A castle the ronin may head for: not the one he stands by, and not held by the
// house he left.
bool bAcceptable(const MCastleHandle& castle, const MCastleHandle& beside, const MHouseHandle& formerHouse) {
  // The none test has to come first, since the owner is read through the handle.
  return !castle.bIsNone() && castle != beside && castle->pOwner() != formerHouse;
}

// The castle of a random relative of the person, drawn again while it is none or
// the castle beside him, at most as many draws as he has relatives.
MCastleHandle pKinCastle(MCommanderList& kin, const MCommanderHandle& person, const MCastleHandle& beside) {
  // The last draw is returned even when it is none or the castle beside him, so the caller must
  // test it again. Draws may repeat a relative, so a usable castle among the kin can be missed.
  const int32_t n = kin.iSelectKinOf(person, false);
  if (n < 1) return MCastleHandle();
  MCastleHandle castle;
  for (int32_t draw = 0; draw < n; ++draw) {
    castle = kin.pAt(iRandomBelow(kin.iCount()))->pCastle();
    if (!castle.bIsNone() && castle != beside) break;
  }
  return castle;
}

// Passes over every castle of the house that owns the one beside him, not just that castle, and
// those of the former house. On equal distances the lower index stays, since only a smaller
// distance replaces it.
MCastleHandle pNearestCastle(MPoint from, const MCastleHandle& beside, const MHouseHandle& formerHouse) {
  const MHouseHandle besideOwner = beside->pOwner();
  MCastleHandle best;
  int32_t bestDistance = kNearestCastleLimit;
  for (int32_t i = 0; i < kCastleCount; ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    if (castle.bIsNone() || !castle->bIsValid()) continue;
    if (castle->bOwnedBy(besideOwner) || castle->bOwnedBy(formerHouse)) continue;
    const int32_t d = gHexMap.iDistance(from, castle->pPosition());
    if (d < bestDistance) {
      bestDistance = d;
      best = castle;
    }
  }
  return best;
}

MCastleHandle pRandomNeighbour(const MCastleHandle& castle) {
  const int32_t n = castle->iNeighbourCountOwnedBy(MHouseHandle());
  if (n < 1) return MCastleHandle();
  return castle->pNeighbour(iRandomBelow(n));
}

bool bSpareNameTaken(const char* name) {
  for (int32_t n = kFirstNextGeneration; n <= kLastNextGeneration; ++n) {
    const MCommanderHandle person = gWorld.pCommander(n);
    if (person->bIsValid() && iTextCompare(person->sGivenName(), name) == 0) return true;
  }
  return false;
}

}  // namespace

MHouseHandle pFirstHouseWithMarkedHead() {
  for (int32_t i = 0; i < kHouseCount; ++i) {
    const MHouseHandle house = gWorld.houses.pAt(i);
    if (house.bIsNone() || !house->bIsValid()) continue;
    const MCommanderHandle head = house->pHead();
    if (head->bOfLineage37() || head->pSpouse()->bOfLineage37()) return house;
  }
  return MHouseHandle();
}

MCastleHandle pObjectNearRandomCell(MPoint point) {
  if (MHexMap::bIsOutside(point.x, point.y)) return MCastleHandle();
  MList cells(kMapCells);
  // The search stops at the first ring with a hit, so the random choice is only among castles
  // about equally far off. With castles 6 and 15 cells away, the ring from 4 to 8 yields the first
  // and the second is never looked at.
  for (int32_t r = 0; r <= kLastRingStart; r += kRingWidth) {
    if (cells.iPickCircle(point.x, point.y, r, r + kRingWidth, PICK_TERRAIN, TERRAIN_MAIN_CASTLE) > 0) {
      return gHexMap.pCastleOnCell(cells.ptItem(iRandomBelow(cells.iCount())));
    }
  }
  return MCastleHandle();
}

// Preference runs from the lord's castle to one of the ronin's own kin, then one of the lord's
// kin, then the nearest. Each choice is tested before the next is tried, so a later one never
// displaces an acceptable earlier one.
MPoint ptRoninDestination(const MUnit& unit) {
  const MPoint position = unit.ptPosition();
  const MPoint targetCell = unit.ptTargetPosition();
  if (position != targetCell) return position;
  const MCastleHandle beside = gHexMap.pAdjacentCastle(targetCell);
  const MCommanderHandle leader = unit.pLeader();
  const MHouseHandle formerHouse = leader->pFormerHouse();
  const MCommanderHandle lord = leader->pLord();

  MCastleHandle chosen = lord->pCastle();
  if (!bAcceptable(chosen, beside, formerHouse)) {
    MCommanderList kin(kCommanderCount);
    chosen = pKinCastle(kin, leader, beside);
    if (!bAcceptable(chosen, beside, formerHouse)) chosen = pKinCastle(kin, lord, beside);
    if (!bAcceptable(chosen, beside, formerHouse)) chosen = pNearestCastle(position, beside, formerHouse);
  }
  // This last resort no longer checks the former house, so he may end up heading for one of its
  // castles.
  if (chosen.bIsNone()) chosen = beside.bIsNone() ? pObjectNearRandomCell(position) : pRandomNeighbour(beside);
  // With no castle anywhere to go to he stays where he is: the map's corner is no
  // place for a ronin.
  if (!bInUse(chosen)) return position;
  MPoint destination = chosen->pPosition();
  gHexMap.iRandomStep(destination, true);
  return destination;
}

// Only the first cell is scrolled to, so the others should lie near it to be seen. All cells light
// up before the wait and go dark together after it; four flashes of 3 and 2 ticks take 20 ticks.
// Returns the count, or 0 when there is nothing to flash.
int32_t iAnimateArrival(const MPoint* points, int32_t count, bool withSound) {
  if (count < 1 || points == nullptr) return 0;
  gMapWindow.iScrollToCell(points[0]);
  for (int32_t flash = 0; flash < kArrivalFlashes; ++flash) {
    if (withSound) gAvMgr.bPlaySound(kArrivalSound, 0, 1, 0);
    for (int32_t i = 0; i < count; ++i) {
      gMapWindow.vSetCellFlash(points[i]);
      gMapWindow.vDrawCell(points[i]);
    }
    iWaitTicks(3, false);
    for (int32_t i = 0; i < count; ++i) {
      gMapWindow.vClearCellFlash(points[i]);
      gMapWindow.vDrawCell(points[i]);
    }
    iWaitTicks(2, false);
  }
  return count;
}

int32_t iAnimateArrivalAtPoint(MPoint point, bool withSound) {
  if (MHexMap::bIsOutside(point.x, point.y)) return 0;
  return iAnimateArrival(&point, 1, withSound);
}

void vAnimateArrivalAtCastle(const MCastleHandle& castle, bool withSound) {
  if (!bInUse(castle)) return;
  iAnimateArrivalAtPoint(castle->pPosition(), withSound);
}

// A dead leader's name is free again. A null or empty name is reported as not free, so a caller
// cannot assign it by mistake.
bool bExtraNameFree(const char* givenName) {
  if (givenName == nullptr || givenName[0] == '\0') return false;
  for (int32_t n = kFirstUprisingLeader; n <= kLastUprisingLeader; ++n) {
    const MCommanderHandle person = gWorld.pCommander(n);
    if (person.bIsNone() || person->bIsDead()) continue;
    if (iTextCompare(person->sGivenName(), givenName) == 0) return false;
  }
  return true;
}

bool bFullNameFree(const MCommanderHandle& person, const char* givenName, bool allRecords) {
  if (person.bIsNone() || !person->bIsValid() || givenName == nullptr || givenName[0] == '\0') return false;
  char candidate[64];
  // The two names are joined without a separator, so the comparison holds only as long as the full
  // name is put together in the same way.
  iFormatText(candidate, sizeof candidate, "%s%s", person->sFamilyName(), givenName);
  const int32_t first = allRecords ? kFirstTestedPerson : kFirstNextGeneration;
  for (int32_t n = first; n <= kLastTestedPerson; ++n) {
    const MCommanderHandle other = gWorld.pCommander(n);
    // The person's own record is skipped; otherwise his present name would count as taken by
    // himself.
    if (!other->bIsValid() || other == person) continue;
    if (iTextCompare(other->sFullName(), candidate) == 0) return false;
  }
  return true;
}

const char* sSpareName(int32_t index) {
  if (index < 0 || index >= kSpareNameCount) return "";
  return SJ(kSpareNames[index]);
}

const char* sNextSpareName() {
  // At most 16 records can hold a name, so a free one turns up within 17 steps.
  for (int32_t step = 0; step < kSpareNameCount; ++step) {
    // The index moves on before the name is read, so after a reset the first name tried is the one
    // at index 1. Index 0 comes up only after 108, when 109 wraps round to 0. Names found taken
    // use up their turn too.
    gSpareNameIndex = (gSpareNameIndex + 1) % kSpareNameCount;
    const char* name = sSpareName(gSpareNameIndex);
    if (!bSpareNameTaken(name)) return name;
  }
  return sSpareName(gSpareNameIndex);
}

void vResetTurnCounters() {
  gSpareNameIndex = 0;
  // The rain marks' cell order outlives a battle, not a game.
  vResetRainOrder();
}
