// The texts of the unit list's 39 columns. A unit's errand (columns 11 to 13) is
// shown only for units of the house whose turn it is, so that other houses'
// missions stay hidden.
#include <cstdio>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "world/column_text.h"
#include "world/saturating.h"
#include "world/world.h"
#include "units/unit.h"

namespace {

// Columns count from 0, so 38 is the last of the 39.
constexpr int32_t kLastColumn = 38;

// A number goes in whole or, when its digits do not fit, as 0.
const char* sFitNumber(int32_t n, char* buffer, int32_t length) {
  // The minus sign takes a place too, and the strict comparison below leaves room for the closing
  // zero: 1234 needs a length of 5, and -1234 needs 6.
  const int32_t digits = iDecimalDigits(n) + (n < 0 ? 1 : 0);
  char text[16];
  std::snprintf(text, sizeof text, "%d", digits < length ? n : 0);
  return sFitColumnText(text, buffer, length);
}

}  // namespace

// The buffer is returned whatever happens, empty for an unknown column or a unit not in use; only
// a null buffer gives null.
const char* MUnit::sColumnText(int32_t column, char* buffer, int32_t length) const {
  if (buffer == nullptr) return nullptr;
  if (length <= 0) return buffer;
  buffer[0] = '\0';
  if (length == 1 || !bIsValid() || column < 0 || column > kLastColumn) return buffer;

  const bool army = kind == UNIT_ARMY || kind == UNIT_NAVY;
  const MHouseHandle house = pHouse();
  // Ronin never count as own, even when their record names the house whose turn it is.
  const bool own = !house.bIsNone() && house == gWorld.currentHouse && kind != UNIT_RONIN;
  const bool stateless = kind == UNIT_RONIN || bLeaderIsUprisingOrIndependent();
  // text takes UTF-8 literals and converts them, while raw takes strings passed on without
  // conversion. Mixing them up would garble the column.
  auto text = [buffer, length](const char* utf8) { return sFitColumnText(SJ(utf8), buffer, length); };
  auto raw = [buffer, length](const char* sjis) { return sFitColumnText(sjis, buffer, length); };
  auto number = [buffer, length](int32_t n) { return sFitNumber(n, buffer, length); };
  auto mark = [&text](bool on) { return text(on ? "○" : "×"); };

  // Five sections take three columns each: troop name, soldiers, broken mark. Column 29 gives (29
  // - 23) / 3 = section 2 and remainder 0, its troop name.
  if (column >= 23 && column <= 37) {
    const int32_t section = (column - 23) / 3;
    switch ((column - 23) % 3) {
      case 0:
        if (!army) return text("－－");
        return sections[section].soldiers <= 0 ? text("－－－－") : raw(sSectionTroopName(section));
      case 1: return army ? number(sections[section].soldiers) : text("----");
      default: return army ? mark((sections[section].flags & SECTION_BROKEN) != 0) : text("－");
    }
  }
  // The six columns follow the order of the goods array, so column 16 shows goods[2].
  if (column >= 14 && column <= 19) return kind == UNIT_TRANSPORT ? number(goods[column - 14]) : text("------");
  switch (column) {
    case 0: return raw(sKindName());
    case 1: return raw(sLeaderName());
    case 2:
      // Uprisings, independents and ronin show dashes for house and castle even if their record
      // still holds one.
      if (stateless || house.bIsNone() || !house->bIsValid()) return text("－－－－");
      return raw(house->sName());
    case 3:
      if (stateless || homeCastle.bIsNone() || !homeCastle->bIsValid()) return text("－－－－");
      return raw(homeCastle->sName());
    case 4: return army ? number(goods[GOODS_PROVISIONS]) : text("----");
    case 5: return army ? number(iSoldiersOfTypes(0xF)) : text("----");
    case 6: return army ? number(iSoldiersOfTypes(1 << TROOP_FOOT)) : text("----");
    // The argument is a mask with one bit for each troop type: 0xF adds up the types 0 to 3, while
    // the next column asks for the foot soldiers' bit alone.
    case 7: return army ? number(iCavalry()) : text("----");
    case 8: return army ? number(iGunners()) : text("----");
    case 9: return army ? number(iMountedGunners()) : text("----");
    case 10: return army ? number(iIroncladSections()) : text("----");
    case 11: return own ? raw(sMissionName()) : text("－－");
    case 12: return own && missionState != COMMAND_NONE ? raw(sLocationName()) : text("－－－－");
    case 13: {
      // Repair shows no months although it is work, and neither does work with nothing left to
      // count.
      if (!own || !bIsWorkUnit() || missionState == COMMAND_REPAIR) return text("－－－");
      const int32_t months = iMonthsToFinish();
      if (months <= 0) return text("－－－");
      char monthsText[24];
      std::snprintf(monthsText, sizeof monthsText, "%d%s", months, SJ("カ月"));
      return raw(monthsText);
    }
    case 20: return army ? mark(bHasCannon()) : text("－");
    case 21: return army ? mark(bHasIronclad()) : text("－");
    case 22:
      if (kind == UNIT_RONIN) return text("－");
      return text(bLeaderHasActed() ? "済" : "未");
    // This relies on the kinds from spy to mover being numbered without a gap.
    case 38: return kind >= UNIT_SPY && kind <= UNIT_MOVER ? number(goods[GOODS_MONEY]) : text("------");
    default: return buffer;
  }
}
