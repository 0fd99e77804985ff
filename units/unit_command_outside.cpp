/*
 * Holds the chooser in use, which is never null; an installed one must outlive its use.
 */
#include "units/unit_command_outside.h"

namespace {

MQuietCommandOutside gQuietOutside;
MUnitCommandOutside* gOutside = &gQuietOutside;

}  // namespace

void vInstallUnitCommandOutside(MUnitCommandOutside* outside) {
  gOutside = outside != nullptr ? outside : &gQuietOutside;
}

MUnitCommandOutside& rCommandOutside() { return *gOutside; }
