#include "ui/dialog_services.h"

MDialogServices gDialogServices;

bool bDialogAllComputer() {
  return gDialogServices.allComputer != nullptr && gDialogServices.allComputer();
}

int32_t iDialogMessageSpeed() {
  return gDialogServices.messageSpeed != nullptr ? gDialogServices.messageSpeed()
                                                 : MESSAGE_SPEED_NORMAL;
}

bool bFaceIsNone(MCommander* face) {
  if (face == nullptr) return true;
  return gDialogServices.faceIsNone != nullptr && gDialogServices.faceIsNone(face);
}

std::string sFaceFullName(MCommander* face) {
  if (bFaceIsNone(face) || gDialogServices.faceFullName == nullptr) return {};
  return gDialogServices.faceFullName(face);
}

bool bDrawFacePortrait(MCommander* face, int32_t x, int32_t y) {
  if (bFaceIsNone(face) || gDialogServices.drawPortrait == nullptr) return false;
  return gDialogServices.drawPortrait(face, x, y);
}

void vResetDialogServicesForTest() { gDialogServices = MDialogServices{}; }
