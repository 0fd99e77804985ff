// The commander chooser of the command windows, as the house rules ask for it: a
// player picks one person of a list. The window implements this when it lands;
// until then a call with nothing installed reports itself as a data fault and
// answers the none person.
#pragma once

#include <cstdint>

#include "world/handles.h"

class MCommanderList;

class MCommanderChooser {
 public:
  virtual ~MCommanderChooser() = default;
  // One pick from the list for the house: count 1, flags and columns as given, the
  // default title "武将選択" for the empty title. A chooser that may not be
  // cancelled stays open until a person is picked.
  virtual MCommanderHandle pChooseCommander(MCommanderList& list, const MHouseHandle& house, int32_t count,
                                            int32_t flags, int32_t columns, const char* title,
                                            bool cancellable) = 0;
};

// nullptr removes it. The object must outlive its use.
void vInstallCommanderChooser(MCommanderChooser* chooser);

MCommanderHandle pChooseCommander(MCommanderList& list, const MHouseHandle& house, int32_t count, int32_t flags,
                                  int32_t columns, const char* title, bool cancellable);
