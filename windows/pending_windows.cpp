// Temporary: the command windows that the game already calls but that are not built
// yet answer here as a player expects while they are missing: a window that would
// open does not, and a command picked from it reads as none. Each body is replaced
// as its window lands, and this file goes with the last of them.
#include "people/castle.h"
#include "ui/message_box.h"
#include "ui/window.h"
#include "windows/castle_command_window.h"

MCastleCommandWindow gCastleCommandWindow;

// --- The castle command window: it keeps the castle it was given, but never opens --------

void MCastleCommandWindow::vSetCastle(const MCastleHandle& given) {
  if (!given.bIsNone() && given->bIsValid()) castle = given;
}
MCastleHandle MCastleCommandWindow::pCastle() const { return castle; }
void MCastleCommandWindow::vOpen() {}
void MCastleCommandWindow::vClose() {}
void MCastleCommandWindow::vResetSelection() {}
bool MCastleCommandWindow::bBusy() const { return false; }
int32_t MCastleCommandWindow::iSetBusy() { return 4; }
