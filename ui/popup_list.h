// The popup list: a modal column of text rows, with a scroll bar when there are
// more rows than fit, that answers the row the player picks. The rows are the
// caller's texts or the texts of message numbers.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "ui/scroll_view.h"
#include "ui/window.h"

constexpr int32_t kPopupListWindowId = 2;
constexpr int32_t kNoRow = 0xFFFF;

class MPopupList : public MWindow {
 public:
  MPopupList() = default;
  ~MPopupList() override;

  // A click outside the list ends the run without a pick.
  bool bOnLeftButton(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;
  // Scroll commands move the rows; a click on the rows picks one.
  int32_t iOnCommand(MEvent& event) override;
  // The client area with every visible row.
  int32_t iFillClient() override;
  void vDestroy() override;

  using MWindow::vCreate;
  // Size 0, the caller's container flags and topmost, style 0x3001, no title,
  // window id 2, the scroll view as a child.
  void vCreate(uint32_t containerFlags);
  // Lays the list out and opens it at (x, y); -1 on an axis centres it on the
  // pointer. The numbers (ending with -1) are used when there are no texts.
  void vSetItems(int32_t x, int32_t y, int32_t count, const char* const* texts,
                 const int16_t* numbers, const char* title, int32_t minimumWidth, int32_t rows,
                 int32_t firstRow);
  // The item under a screen point, or kNoRow.
  int32_t iRowAtPoint(const MPoint& point) const;
  // Follows the pointer while the left button is held; the item under it at the
  // release is picked and ends the run.
  int32_t iTrackPointer();
  // Draws visible row r (0-based).
  void vDrawRow(int32_t r);

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  const char* sItemText(int32_t item) const;

  int16_t pickedRow = -1;
  int32_t itemCount = 0;
  int32_t highlightedRow = kNoRow;
  const char* const* itemTexts = nullptr;
  const int16_t* itemNumbers = nullptr;
  int32_t textWidth = 0;
  int32_t visibleRows = 0;
  int32_t firstVisibleRow = 0;
  MScrollView scroll;
  // The left button is held over the highlighted row.
  bool tracking = false;
};

extern MPopupList gPopupList;

// The item picked, or kNoRow when the list was left without one. The first visible
// row goes in and comes back; the row last highlighted comes back.
int32_t iRunPopupList(int32_t x, int32_t y, int32_t count, const char* const* texts,
                      const int16_t* numbers, const char* title, int32_t minimumWidth,
                      int32_t rows, int32_t* firstRow, int32_t* highlightedRow);
int32_t iPopupList(int32_t x, int32_t y, int32_t count, const char* const* texts,
                   const int16_t* numbers, const char* title, int32_t minimumWidth, int32_t rows);
int32_t iPopupListAt(const MPoint& at, int32_t count, const char* const* texts,
                     const int16_t* numbers, const char* title, int32_t minimumWidth, int32_t rows);
// Lists the messages first .. first + count - 1; -1 when their list cannot be made.
int32_t iPopupMessageRange(int32_t x, int32_t y, int32_t count, int32_t firstMessage,
                           const char* title, int32_t minimumWidth, int32_t rows);
int32_t iPopupMessageRangeAt(const MPoint& at, int32_t count, int32_t firstMessage,
                             const char* title, int32_t minimumWidth, int32_t rows);

void vResetPopupListForTest();
