/*
 * Passes each request to pick a person on to the one installed chooser, held in a pointer that a
 * later install overwrites.
 */
#include "people/commander_chooser.h"

#include "world/data_faults.h"

namespace {

// Not owned: replacing or clearing it deletes nothing, so whoever installs a chooser must also
// dispose of it.
MCommanderChooser* gChooser = nullptr;

}  // namespace

void vInstallCommanderChooser(MCommanderChooser* chooser) { gChooser = chooser; }

MCommanderHandle pChooseCommander(MCommanderList& list, const MHouseHandle& house, int32_t count, int32_t flags,
                                  int32_t columns, const char* title, bool cancellable) {
  // Tested on every call, since the chooser may be removed again between two requests.
  if (gChooser == nullptr) {
    vReportDataFault("commander chooser asked with no chooser installed");
    return MCommanderHandle();
  }
  return gChooser->pChooseCommander(list, house, count, flags, columns, title, cancellable);
}
