/*
 * Lets the player pick a save slot in a modal window and carries out the load or save around that
 * choice. iLoadGame and iSaveGame hold the menus back with a scope object, get a slot from
 * iChooseSlot, then do the file work under a busy box. Opening the window reads the slot headers
 * into the rows; a click reaches iOnCommand, and vEndWith records the row and ends the modal loop.
 * Rows count from 0 inside the window, while slots count from 1 in file names and for the drivers,
 * where 0 means cancelled.
 */
#include "windows/save_slot_window.h"

#include <cstring>

#include "map/map_window.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/save_check.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "ui/grpmgr.h"
#include "ui/help_context.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/month_random.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"
#include "world/completion_marker.h"
#include "world/world.h"

namespace {

constexpr uint32_t kSlotWindowStyle = 0x1211;
constexpr uint32_t kFaultColours = 0x0010;
constexpr uint32_t kUsableColours = 0x1717;
constexpr uint32_t kMenuSaveLoadBits = 0x0006;
constexpr uint32_t kMenuLoadBit = 0x0004;
constexpr uint16_t kLoadingMessage = 1009;
constexpr uint16_t kSavingMessage = 1008;

// SLOT_UNUSED is served by the default case. vFillRows does not ask for the text of SLOT_USABLE,
// which would also come out as unused.
const char* sStatusText(int32_t status) {
  switch (status) {
    case SLOT_READ_ERROR: return SJ("リードエラー");
    case SLOT_WRITE_ERROR: return SJ("ライトエラー");
    case SLOT_VERSION_ERROR: return SJ("バージョンエラー");
    case SLOT_SEEK_ERROR: return SJ("シークエラー");
    default: return SJ("未　使　用");
  }
}

// The menus lose their save and load items and the map takes no input while a
// file is chosen and read or written; both come back on every way out.
class MSaveLoadScope {
 public:
  // The menu word and the interaction value are read first, because the destructor needs both as
  // they were before the save and load bits were masked out.
  MSaveLoadScope() {
    gWorld.vSaveMenuState(menuWord, interaction);
    gWorld.vRestoreMenuState(menuWord & ~kMenuSaveLoadBits, 0);
  }
  // With a menu word of 0x0002, the load bit is off beforehand. The scope sets the word to 0;
  // after vEnableLoad it comes back as 0x0002 | 0x0004 = 0x0006, and without it as 0x0002. Early
  // returns in the drivers pass through here too.
  ~MSaveLoadScope() { gWorld.vRestoreMenuState(menuWord | extraBits, interaction); }
  MSaveLoadScope(const MSaveLoadScope&) = delete;
  MSaveLoadScope& operator=(const MSaveLoadScope&) = delete;

  // After a success the load item is enabled.
  void vEnableLoad() { extraBits = kMenuLoadBit; }

 private:
  uint32_t menuWord = 0;
  uint32_t interaction = 0;
  uint32_t extraBits = 0;
};

// The box that stands while a file is read or written, and the wait cursor.
class MBusyBox {
 public:
  explicit MBusyBox(uint16_t message) {
    vShowCursor(UI_CURSOR_WAIT);
    gMessageBox.vSetText(sMessageText(message, nullptr, nullptr, nullptr, nullptr, nullptr), gEmptyText, 0,
                         kMessageTextColour);
  }
  ~MBusyBox() {
    gMessageBox.vClose();
    vShowCursor(UI_CURSOR_ARROW);
  }
  MBusyBox(const MBusyBox&) = delete;
  MBusyBox& operator=(const MBusyBox&) = delete;
};

// Runs the slot window in a mode; the chosen slot (0 when cancelled) and its name.
int32_t iChooseSlot(int32_t mode, char (&name)[kSaveFileNameBytes]) {
  // The window lives for one choice, so each choice reads the slot files afresh when vOpen fills
  // the rows.
  MSaveSlotWindow window;
  window.vCreate(mode);
  window.vOpen();
  const int32_t result = iRunModal();
  window.vClose();
  // The choice is kept in the window, so it has to be read out before the window goes.
  const int32_t slot = window.iChosenFileName(name);
  window.vDestroy();
  // Row 0 is a real choice and ends the loop with result 0, so a cancel is recognised by
  // kNoModalResult and not by zero.
  return result == kNoModalResult ? 0 : slot;
}

}  // namespace

// --- Rows -------------------------------------------------------------------------------------

bool MSaveSlotRow::bFillRowFromHeader(const MSaveHeader& header) {
  year = static_cast<int16_t>(header.iYear());
  month = static_cast<int16_t>(header.iMonth());
  scenario = static_cast<int16_t>(header.iScenario());
  ruler = header.pRuler();
  // The sizes include the byte for the terminator, so the header must offer kSaveStampBytes + 1
  // bytes for each stamp. The last byte is then overwritten, which ends the text even if the
  // header's stamp fills its field.
  std::memcpy(date, header.sDate(), sizeof date);
  std::memcpy(time, header.sTime(), sizeof time);
  date[kSaveStampBytes] = '\0';
  time[kSaveStampBytes] = '\0';
  // The scenario is left out of the test because 0 is a valid number: the row text shows it as
  // scenario 1.
  return year != 0 && month != 0 && date[0] != '\0' && time[0] != '\0' && !ruler.bIsNone();
}

// --- The window ---------------------------------------------------------------------------------

void MSaveSlotWindow::vCreate(int32_t newMode) {
  mode = newMode == SLOT_MODE_SAVE ? SLOT_MODE_SAVE : SLOT_MODE_LOAD;
  MWindow::vCreate(0, 32, 464, 300, CONTAINER_MODAL, kSlotWindowStyle,
                   mode == SLOT_MODE_SAVE ? SJ("セーブ") : SJ("ロード"), kSaveSlotWindowId);
  for (int32_t k = 0; k < kSaveSlotCount; ++k) {
    MTextButton& b = buttons[k];
    // The id is what comes back as event.code on a click. Row 3 gets id 103 and stands at y = 24 +
    // 72 = 96; iOnCommand subtracts the first id to find the row again.
    b.idWord = static_cast<uint32_t>(kSaveSlotFirstRowId + k);
    b.vSetRect(4, 24 + 24 * k, 456, 24);
    b.vSetShown(true);
    b.caption = SJ("未 使 用");
    b.colours = kFaultColours;
    rows[k] = MSaveSlotRow();
    texts[k][0] = '\0';
    statuses[k] = SLOT_UNUSED;
  }
  chosen = -1;
}

// The text is copied into the window's own array before the button gets it, and iOnCommand quotes
// that same copy in the overwrite question.
void MSaveSlotWindow::vSetRow(int32_t row, int32_t status, const char* text, uint32_t colours) {
  statuses[row] = status;
  iFormatText(texts[row], "%s", text);
  buttons[row].vSetText(texts[row]);
  buttons[row].colours = colours;
}

// Each slot's entry of the slot-name file is read and written at its own place,
// so that unused slots before it do not shift it.
void MSaveSlotWindow::vFillRows() {
  MFile names;
  bool created = false;
  // The second mode creates the file when the first cannot open it. If both fail, the rows keep
  // what they held, which after vCreate is unused for each slot.
  if (!names.bOpen(kSaveNameFile, 2)) {
    created = names.bOpen(kSaveNameFile, 3);
    if (!created) {
      vWarningMessage(SJ("ファイルの作成に失敗しました"), kNoSound);
      return;
    }
  }
  for (int32_t k = 1; k <= kSaveSlotCount; ++k) {
    const int32_t row = k - 1;
    char name[kSaveFileNameBytes];
    vSaveSlotFileName(k, name);
    MFile file;
    MSaveHeader header;
    int32_t status = SLOT_USABLE;
    // A slot file that cannot be opened counts as unused, whatever the cause. Each later step runs
    // only if the one before it succeeded.
    if (!file.bOpen(name, 0)) {
      status = SLOT_UNUSED;
    } else if (iSeekFile(file.handle, 0, 0) != 0) {
      status = SLOT_SEEK_ERROR;
    } else if (!header.bReadAndCheck(file)) {
      status = SLOT_VERSION_ERROR;
      // The row keeps what the header says even though its button shows the version error, so rRow
      // can still report it.
      rows[row].bFillRowFromHeader(header);
    }
    if (file.bIsOpen()) bCloseFile(file.handle);
    if (status != SLOT_USABLE) {
      vSetRow(row, status, sStatusText(status), kFaultColours);
      continue;
    }
    // A header can pass its own check and still lack a year, month, stamp or ruler; such a slot is
    // shown as a version error and cannot be loaded.
    if (!rows[row].bFillRowFromHeader(header)) {
      vSetRow(row, SLOT_VERSION_ERROR, sStatusText(SLOT_VERSION_ERROR), kFaultColours);
      continue;
    }
    const MSaveSlotRow& r = rows[row];
    const MCommanderHandle ruler = r.pRuler();
    const int32_t entryAt = row * kSlotNameBytes;
    uint8_t entry[kSlotNameBytes] = {};
    char text[kSaveSlotRowTextBytes];
    const bool placed = iSeekFile(names.handle, entryAt, 0) == entryAt;
    // The stored name is used when its whole entry can be read. If the file ends too early, the
    // row falls back to the ruler's present name and nothing is written, since only a names file
    // created in this call is filled in.
    if (!created && placed && iReadFile(names.handle, entry, kSlotNameBytes) == kSlotNameBytes) {
      char stored[kSlotNameBytes] = {};
      iSaveRecordName(entry, kSlotNameBytes - 1, stored);
      iFormatText(text, SJ("シナリオ%d　%4d年 %2d月 %13s %s %s"), r.iScenario() + 1, r.iYear(), r.iMonth(), stored,
                  r.sDate(), r.sTime());
    } else {
      if (created) {
        vSlotNameEntry(ruler, entry);
        if (!placed || iWriteFile(names.handle, entry, kSlotNameBytes) != kSlotNameBytes) {
          // A failed write gives a warning but does not spoil the slot: its row is still set
          // usable below.
          vWarningMessage(SJ("ファイル書き込みエラー"), kNoSound);
        }
      }
      iFormatText(text, SJ("シナリオ%d　%4d年 %2d月 %6s %6s %s %s"), r.iScenario() + 1, r.iYear(), r.iMonth(),
                  ruler->sFamilyName(), ruler->sGivenName(), r.sDate(), r.sTime());
    }
    vSetRow(row, SLOT_USABLE, text, kUsableColours);
  }
  bCloseFile(names.handle);
}

int32_t MSaveSlotWindow::iChosenFileName(char (&name)[kSaveFileNameBytes]) const {
  if (chosen < 0 || chosen >= kSaveSlotCount) {
    name[0] = '\0';
    return 0;
  }
  vSaveSlotFileName(chosen + 1, name);
  return chosen + 1;
}

int32_t MSaveSlotWindow::iRowStatus(int32_t row) const {
  return row >= 0 && row < kSaveSlotCount ? statuses[row] : SLOT_UNUSED;
}

const char* MSaveSlotWindow::sRowText(int32_t row) const {
  return row >= 0 && row < kSaveSlotCount ? texts[row] : "";
}

void MSaveSlotWindow::vEndWith(int32_t result) {
  // A result that is not a row number leaves chosen alone, so iChosenFileName goes on answering 0
  // for a window with no choice made.
  if (result >= 0 && result < kSaveSlotCount) chosen = result;
  vEndModal(result);
}

// The event's position is relative to the window, hence a test rectangle that starts at (0, 0). A
// click outside it cancels the choice.
bool MSaveSlotWindow::bOnLeftButton(MEvent& event) {
  if (!bPointInRect(MPoint(event.x, event.y), MRect(0, 0, rect.w, rect.h))) {
    vEndWith(kNoModalResult);
    return true;
  }
  return MWindow::bOnLeftButton(event);
}

// The base class sees the press first, and it cancels only if taken there with this window on top.
// The wait for release keeps a held button from carrying over into whatever runs next.
bool MSaveSlotWindow::bOnRightButton(MEvent& event) {
  const bool taken = MWindow::bOnRightButton(event);
  if (taken && bIsTopWindow()) vEndWith(kNoModalResult);
  vWaitButtonsUp();
  return taken;
}

void MSaveSlotWindow::vOpen() {
  // A window already shown is redrawn from the rows in memory; the slot files are not read again.
  if ((flags & CONTAINER_SHOWN) != 0) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  vFillRows();
  // Closing leaves the buttons attached, so the flag stops a second opening from adding them
  // twice.
  if (!rowsAdded) {
    for (MTextButton& b : buttons) vAddChild(&b);
    rowsAdded = true;
  }
  MWindow::vOpen();
}

void MSaveSlotWindow::vClose() {
  if ((flags & CONTAINER_SHOWN) != 0) MWindow::vClose();
}

void MSaveSlotWindow::vDestroy() {
  vClose();
  // The buttons are members of this object, so they are detached before the base window is
  // destroyed.
  if (rowsAdded) {
    for (MTextButton& b : buttons) vRemoveChild(&b);
    rowsAdded = false;
  }
  MWindow::vDestroy();
}

int32_t MSaveSlotWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return MWindow::iOnCommand(event);
  if (event.code == WINDOW_COMMAND_CANCEL) {
    vEndWith(kNoModalResult);
    return 0;
  }
  const int32_t row = event.code - kSaveSlotFirstRowId;
  if (row < 0 || row >= kSaveSlotCount) return MWindow::iOnCommand(event);
  // Saving over a usable slot asks first, and a no leaves the window open; a row with any other
  // status is taken at once. When loading, a click on a row that is not usable does nothing. Code
  // 102, for example, is row 2 and ends as slot 3.
  if (mode == SLOT_MODE_SAVE) {
    if (statuses[row] == SLOT_USABLE) {
      char question[2 * kSaveSlotRowTextBytes];
      iFormatText(question, SJ("『%s』\nのファイルに上書きしてもよろしいですか？"), texts[row]);
      if (!bAskYesNo(question)) return 0;
    }
    vEndWith(row);
  } else if (statuses[row] == SLOT_USABLE) {
    vEndWith(row);
  }
  return 0;
}

int32_t MSaveSlotWindow::iDrawSelf() {
  const int32_t drawn = MWindow::iDrawSelf();
  const bool fromSetUp = gWorld.previousState == STATE_SETUP;
  const bool saving = mode == SLOT_MODE_SAVE;
  iSetHelpContext(fromSetUp ? (saving ? 1060 : 1070) : (saving ? 3040 : 3050));
  return drawn;
}

// --- The drivers ---------------------------------------------------------------------------------

void vShowFileError(int32_t code) {
  // The palette is set before the code is looked at, so it happens even for codes that bring no
  // message.
  gGrpMgr.vSetPalette();
  const char* text = nullptr;
  switch (code) {
    case SAVE_READ_ERROR: text = SJ("読み込みエラーが発生しました"); break;
    case SAVE_WRITE_ERROR: text = SJ("書き込みエラーが発生しました"); break;
    case SAVE_VERSION_ERROR: text = SJ("データのバージョンが違います"); break;
    case SAVE_NO_ROOM: text = SJ("ディスクの空き容量不足です。\n空き容量を増やしてください"); break;
    case SAVE_SEEK_ERROR: text = SJ("シークに失敗しました。ファイルを確認してください"); break;
    case SAVE_OPEN_ERROR: text = SJ("オープンに失敗しました"); break;
    default: return;
  }
  vWarningMessage(text, kNoSound);
}

// A new game reads the scenario's file and skips the slot window; otherwise iChooseSlot replaces
// the name with the chosen slot's. A read error is reported here, while other failures are just
// returned to the caller.
int32_t MWorld::iLoadGame(int32_t scenario, bool newGame) {
  MSaveLoadScope scope;
  char name[kSaveFileNameBytes];
  vScenarioFileName(scenario, name);
  if (!newGame && iChooseSlot(SLOT_MODE_LOAD, name) == 0) return SAVE_CANCELLED;
  int32_t result = SAVE_OK;
  {
    // The inner block takes the busy box and wait cursor away before any warning appears.
    const MBusyBox busy(kLoadingMessage);
    result = iLoadWorldFile(name, !newGame, newGame);
  }
  if (result == SAVE_READ_ERROR) vWarningMessage(SJ("ファイルがオープンできませんでした"), kNoSound);
  if (result != SAVE_OK) return result;
  if (newGame) {
    vReseedGameCounter();
  } else {
    scope.vEnableLoad();
  }
  gMapWindow.iScrollToCell(MPoint(0, 0));
  gWorld.vClearHiddenMarks();
  return SAVE_OK;
}

int32_t MWorld::iSaveGame() {
  MSaveLoadScope scope;
  char name[kSaveFileNameBytes];
  const int32_t slot = iChooseSlot(SLOT_MODE_SAVE, name);
  if (slot == 0) return SAVE_CANCELLED;
  bool usedTemp = false;
  int32_t result = SAVE_OK;
  {
    const MBusyBox busy(kSavingMessage);
    // Despite its name, this also runs ahead of a save, so the units are compacted before they are
    // written.
    vCompactUnitsAfterLoad();
    result = iSaveGameToSlot(slot, &usedTemp);
  }
  // The notice comes before the result is tested, so it appears even when the save as a whole
  // failed. It tells the player to delete the slot's file and give SAVETEMP.KDX its name.
  if (usedTemp) {
    const char* bare = pStripDrivePrefix(name);
    char notice[400];
    iFormatText(notice,
                SJ("[%s]ファイルの削除に失敗しました。\n[%s]ファイルを削除して[SAVETEMP.KDX]を\n[%s]に名前を変更してください。"),
                bare, bare, bare);
    vNoticeMessage(notice, kNoSound);
  }
  if (result != SAVE_OK) return result;
  // The marker's result is not looked at: a save that succeeded stays a success.
  bWriteCompletionMarker(false);
  scope.vEnableLoad();
  return SAVE_OK;
}
