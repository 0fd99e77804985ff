/*
 * Resets the interface library's globals for tests by calling each module's own reset in a fixed
 * order, windows before the managers they use.
 */
#include "ui/ui_reset.h"

#include "ui/amount_dialog.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/help_context.h"
#include "ui/image_pack.h"
#include "ui/ime_editor.h"
#include "ui/list_window.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/movie.h"
#include "ui/picture_menu.h"
#include "ui/popup_list.h"
#include "ui/speech.h"
#include "ui/still_window.h"
#include "ui/vexa_audio.h"
#include "ui/waits.h"
#include "ui/window.h"

void vResetUiForTest() {
  // Windows first, while the packs and services they may still read are there.
  vResetSpeechForTest();
  vResetMessageBoxForTest();
  vResetWaitsForTest();
  vResetMoneyDialogForTest();
  vResetPictureMenuForTest();
  vResetPopupListForTest();
  // Closing the still window flushes gGrpMgr's picture cache even when the window is hidden, so
  // this has to come before vResetGrpMgrForTest.
  vResetStillWindowForTest();
  vResetListWindowsForTest();
  vResetWindowsForTest();
  vResetMovieForTest();
  vResetAvMgrForTest();
  vResetAudioLibrariesForTest();
  vResetMessagesForTest();
  vResetGrpMgrForTest();
  vResetImagePacksForTest();
  gImeEditor.vResetForTest();
  vResetHelpContextForTest();
}
