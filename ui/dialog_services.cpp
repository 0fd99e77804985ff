/*
 * Forwards each question of the dialogs to the function installed for it, and gives a neutral
 * answer after reporting one that is not installed.
 */
#include "ui/dialog_services.h"

#include "ui/game_services.h"

namespace {

MDialogServices& rDialogs() { return gGameServices.dialogs; }

}  // namespace

bool bDialogAllComputer() {
  return bServiceInstalled(rDialogs().allComputer, "dialogs.allComputer") && rDialogs().allComputer();
}

int32_t iDialogMessageSpeed() {
  return bServiceInstalled(rDialogs().messageSpeed, "dialogs.messageSpeed") ? rDialogs().messageSpeed() : MESSAGE_SPEED_NORMAL;
}

bool bFaceIsNone(MCommander* face) {
  if (face == nullptr) return true;
  // Without the service a non-null face counts as a person, so the name and portrait calls go on
  // to their own checks.
  return bServiceInstalled(rDialogs().faceIsNone, "dialogs.faceIsNone") && rDialogs().faceIsNone(face);
}

std::string sFaceFullName(MCommander* face) {
  if (bFaceIsNone(face) || !bServiceInstalled(rDialogs().faceFullName, "dialogs.faceFullName")) return {};
  return rDialogs().faceFullName(face);
}

bool bDrawFacePortrait(MCommander* face, int32_t x, int32_t y) {
  if (bFaceIsNone(face) || !bServiceInstalled(rDialogs().drawPortrait, "dialogs.drawPortrait")) return false;
  return rDialogs().drawPortrait(face, x, y);
}
