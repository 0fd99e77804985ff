// The window in which the player picks one of the ten save slots, for saving or for
// loading: one row button per slot showing the slot's scenario, date, ruler and
// the real-world time of the save, or why the slot cannot be used.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"
#include "world/save_game.h"

constexpr int32_t kSaveSlotWindowId = 66;
constexpr int32_t kSaveSlotFirstRowId = 100;
constexpr int32_t kSaveSlotRowTextBytes = 100;

enum ESaveSlotMode : int32_t {
  SLOT_MODE_LOAD = 0,
  SLOT_MODE_SAVE = 1,
};

enum ESaveSlotStatus : int32_t {
  SLOT_USABLE = 0,
  SLOT_READ_ERROR = 1,
  SLOT_WRITE_ERROR = 2,
  SLOT_VERSION_ERROR = 3,
  SLOT_SEEK_ERROR = 5,
  SLOT_UNUSED = 6,
};

// What a slot's header says.
class MSaveSlotRow {
 public:
  // True when year, month, date, time and ruler are all there.
  bool bFillRowFromHeader(const MSaveHeader& header);

  int32_t iYear() const { return year; }
  int32_t iMonth() const { return month; }
  int32_t iScenario() const { return scenario; }
  MCommanderHandle pRuler() const { return ruler; }
  const char* sDate() const { return date; }
  const char* sTime() const { return time; }

 private:
  int16_t year = 0;
  int16_t month = 0;
  int16_t scenario = 0;
  MCommanderHandle ruler;
  char date[kSaveStampBytes + 1] = {};
  char time[kSaveStampBytes + 1] = {};
};

class MSaveSlotWindow : public MWindow {
 public:
  MSaveSlotWindow() = default;
  ~MSaveSlotWindow() override = default;

  using MWindow::vCreate;
  // Modal, at (0, 32), 464 x 300, title bar and cancel button, captioned for the
  // mode; ten rows, every one unused, none chosen.
  void vCreate(int32_t newMode);
  // Reads every slot's header and the slot-name file into the rows.
  void vFillRows();
  // The chosen slot 1..10 and its file name; 0 (and an empty name) when none.
  int32_t iChosenFileName(char (&name)[kSaveFileNameBytes]) const;
  int32_t iRowStatus(int32_t row) const;
  const char* sRowText(int32_t row) const;
  int32_t iMode() const { return mode; }
  const MSaveSlotRow& rRow(int32_t row) const { return rows[row < 0 || row >= kSaveSlotCount ? 0 : row]; }

  bool bOnLeftButton(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

 private:
  void vEndWith(int32_t result);
  void vSetRow(int32_t row, int32_t status, const char* text, uint32_t colours);

  int32_t mode = SLOT_MODE_LOAD;
  MSaveSlotRow rows[kSaveSlotCount];
  MTextButton buttons[kSaveSlotCount];
  char texts[kSaveSlotCount][kSaveSlotRowTextBytes] = {};
  int32_t statuses[kSaveSlotCount] = {};
  int32_t chosen = -1;
  bool rowsAdded = false;
};

// The result code's message, after the palette is set again; nothing for 0 and 7.
void vShowFileError(int32_t code);
