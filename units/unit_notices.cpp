/*
 * Hands each notice text to one installed function; without one, or with null text, nothing
 * happens.
 */
#include "units/unit_notices.h"

namespace {

MUnitInfoMessageFn gShowInfo = nullptr;

}  // namespace

void vInstallUnitInfoMessage(MUnitInfoMessageFn show) { gShowInfo = show; }

void vUnitInfoMessage(const char* text) {
  if (gShowInfo != nullptr && text != nullptr) gShowInfo(text);
}
