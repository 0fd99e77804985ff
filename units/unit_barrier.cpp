// Barriers: spies and envoys of other houses that end a move on a barrier of a
// house's land may be stopped and inspected, then let pass, sent back, or turned
// so that the leader enters the inspecting house's service.
#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "windows/unit_detail_window.h"

namespace {

constexpr int32_t kLeaderTurned = 1;


// The owner of the castle whose land the cell belongs to; none without one.
MHouseHandle pInspectingHouse(const MPoint& cell) {
  const MCastleHandle land = gHexMap.pCastleAt(cell);
  return bInUse(land) ? land->pOwner() : MHouseHandle();
}

}  // namespace

bool MUnit::bBarrierStops() {
  if (!bIsSpy() && !bIsEnvoy()) return false;
  if (!gHexMap.bIsBarrier(position)) return false;
  const MHouseHandle inspector = pInspectingHouse(position);
  if (!bInUse(inspector) || bFriendOfHouse(inspector)) return false;
  if (bHouseIsPlayer() && inspector->bIsPlayer()) return false;
  if (leader->bOwnsCavalryTreasure()) return false;
  if (bOnDiplomaticMission()) {
    if (targetKind == TARGET_HOUSE && targetId == inspector->iNumber()) return false;
    if (pTargetHouse(true) == inspector) return false;
  } else if (!bOnAgentMission()) {
    return false;
  }
  if (bChance(static_cast<uint32_t>(leader->iIntelligence()))) return false;
  bSetStoppedAtBarrier();
  return true;
}

int32_t MUnit::iBarrierInspection() {
  if (!bIsValid()) return 0;
  bClearStoppedAtBarrier();
  const MCastleHandle land = gHexMap.pCastleAt(position);
  const MHouseHandle inspector = bInUse(land) ? land->pOwner() : MHouseHandle();
  if (!bInUse(inspector)) return 0;
  const MHouseHandle house = pHouse();
  const MCommanderHandle person = leader;
  char text[256];

  int32_t decision = kBarrierLetPass;
  if (inspector->bIsPlayer()) {
    iFormatText(text, sizeof text, SJ("%s様、関所において%sという\n怪しい人物を捕らえました"),
                inspector->pHead()->sFullName(), person->sFullName());
    vConfirmMessage(text, kNoSound);
    // The player's window can send the unit back or let it pass; turning the
    // leader is the computer inspector's way alone.
    decision = iShowArmyDetail(MUnitHandle(*this)) == kBarrierSendBack ? kBarrierSendBack : kBarrierLetPass;
  } else if (bInUse(house) && bChance(static_cast<uint32_t>(inspector->iFriendshipPercent(house)))) {
    decision = kBarrierLetPass;
  } else {
    decision = person->bWillDefectTo(inspector) ? kLeaderTurned : kBarrierSendBack;
  }

  if (bInUse(house) && house->bIsPlayer()) {
    iFormatText(text, sizeof text, SJ("%s様、%sが%sの関所において\n取り調べを受けました"), house->pHead()->sFullName(),
                person->sFullName(), inspector->sName());
    vConfirmMessage(text, kNoSound);
    const char* outcome = decision == kBarrierLetPass    ? "どうやら見逃してくれたようです"
                          : decision == kBarrierSendBack ? "どうやら逃げ帰ってくるようです"
                                                         : "戻ってくる様子がありません\nどうやら寝返ったようです";
    vConfirmMessage(SJ(outcome), kNoSound);
  }

  if (decision == kLeaderTurned) {
    const MPoint cell = position;
    person->bEnterService(land, person->iLoyaltyOnJoining(inspector, 0), inspector->pHead(), -1);
    if (bEnterCastle(land)) person->bSetActed();
    gMapWindow.vDrawCell(cell);
    return kLeaderTurned;
  }
  if (decision == kBarrierSendBack) {
    vSendHome();
    gMapWindow.vDrawCell(position);
    return kBarrierSendBack;
  }
  return decision;
}
