// The open windows that show a record follow a change to it: redrawn while what
// they show is still there, closed once it has gone.
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "windows/army_detail_window.h"
#include "windows/castle_command_window.h"
#include "windows/castle_detail_window.h"
#include "windows/castle_list_window.h"
#include "windows/commander_info_window.h"
#include "windows/commander_list_window.h"
#include "windows/house_info_window.h"
#include "windows/house_list_window.h"
#include "windows/unit_detail_window.h"
#include "windows/unit_info_window.h"
#include "windows/unit_list_window.h"
#include "world/world.h"

// A none handle skips the blocks for its kind of record, and that test stands first because the
// later ones go through the handle. A window is touched when it is shown and holds this very
// record, so windows on other records stay as they are.
void MWorld::vRefreshViews(const MHouseHandle& house, const MCastleHandle& castle, const MCommanderHandle& person,
                           const MUnitHandle& unit) {
  if (!house.bIsNone()) {
    const bool valid = house->bIsValid();
    if (gHouseInfoWindow.bShown() && gHouseInfoWindow.pHouse() == house) {
      if (valid) {
        gHouseInfoWindow.vSetHouse(house);
        gHouseInfoWindow.vOpen();
      } else {
        gHouseInfoWindow.vClose();
      }
    }
    if (gHouseListView.bShown() && gHouseListView.bContains(house)) {
      if (valid) {
        gHouseListView.vRedraw();
      } else {
        gHouseListView.vClose();
      }
    }
  }
  // No branch here closes the list: a castle found in it leads to a redraw, whatever has happened
  // to the castle.
  if (!castle.bIsNone() && gCastleListView.bShown() && gCastleListView.bContains(castle)) {
    gCastleListView.vRedraw();
  }
  // One person turned ronin or dead closes the whole list, even when the others in it are
  // unchanged.
  if (!person.bIsNone() && person->bIsValid() && gCommanderListView.bShown() && gCommanderListView.bContains(person)) {
    if (person->bIsRonin() || person->bIsDead()) {
      gCommanderListView.vClose();
    } else {
      gCommanderListView.vRedraw();
    }
  }
  // A person who has become a ronin or died is no longer shown as he was: his window
  // closes rather than show him wrong.
  if (!person.bIsNone() && person->bIsValid() && gCommanderInfoWindow.bShown() &&
      gCommanderInfoWindow.pCommander() == person) {
    if (person->bIsRonin() || person->bIsDead()) {
      gCommanderInfoWindow.vClose();
    } else {
      gCommanderInfoWindow.iRedrawRect(&gCommanderInfoWindow,
                                       MRect(0, 0, gCommanderInfoWindow.rect.w, gCommanderInfoWindow.rect.h));
    }
  }
  if (!unit.bIsNone() && gUnitListView.bShown() && gUnitListView.bContains(unit)) {
    // Validity is tested before the kind, so iKind is not asked of a unit that is gone.
    if (!unit->bIsValid() || unit->iKind() == UNIT_RONIN) {
      gUnitListView.vClose();
    } else {
      gUnitListView.vRedraw();
    }
  }
  if (!castle.bIsNone()) {
    if (gCastleCommandWindow.bShown() && gCastleCommandWindow.pCastle() == castle) {
      gCastleCommandWindow.vSetCastle(castle);
      gCastleCommandWindow.vOpen();
    }
    if (gCastleDetailWindow.bShown() && gCastleDetailWindow.pCastle() == castle) {
      gCastleDetailWindow.vSetCastle(castle);
      gCastleDetailWindow.vOpen();
    }
  }
  if (!unit.bIsNone()) {
    const bool gone = !unit->bIsValid();
    if (gArmyDetailWindow.bShown() && gArmyDetailWindow.pUnit() == unit) {
      // This window has its own condition: a unit that is still valid but is no longer an army or
      // navy closes it too.
      if (!gone && unit->bIsArmyOrNavy()) {
        gArmyDetailWindow.vOpen();
      } else {
        gArmyDetailWindow.vClose();
      }
    }
    // A valid unit whose kind has become UNIT_RONIN counts as having left, so it closes the detail
    // window and empties the info window below.
    const bool leftHouse = gone || unit->iKind() == UNIT_RONIN;
    if (gUnitDetailWindow.bShown() && gUnitDetailWindow.pUnit() == unit) {
      if (leftHouse) {
        gUnitDetailWindow.vClose();
      } else {
        gUnitDetailWindow.vOpen();
      }
    }
    if (gUnitInfoWindow.bShown() && gUnitInfoWindow.pUnit() == unit) {
      // Unlike the detail window, this one stays open when its unit has left: it is given a none
      // handle first, and vOpen then runs in both cases.
      if (leftHouse) gUnitInfoWindow.vSetUnit(MUnitHandle());
      gUnitInfoWindow.vOpen();
    }
  }
}
