/*
 * One call that runs the test resets of three unit windows in turn.
 */
#include "units/army_form_window.h"
#include "units/delegate_window.h"
#include "units/transport_window.h"
#include "units/unit_front_end.h"

void vResetUnitWindowsForTest() {
  vResetArmyFormWindowForTest();
  vResetTransportWindowForTest();
  vResetDelegateWindowForTest();
}
