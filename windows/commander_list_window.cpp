/*
 * Puts persons into tables, either views that the player browses or choosers that hand his pick
 * back to the caller. A view fills its own list here and opens over it, and a click on a row leads
 * on to the princess or commander window. A chooser works on the list its caller passes in, and
 * the single-pick functions turn the row it returns into a person. The four windows differ by
 * instance and by the flags they are opened with, while gCommanderListState carries the table's
 * remembered state from one to the next.
 */
#include "windows/commander_list_window.h"

#include <algorithm>
#include <iterator>

#include "people/commander.h"
#include "windows/commander_info_window.h"
#include "windows/princess_info_window.h"

MCommanderListWindow gCommanderListView;
MCommanderListWindow gPrincessListView;
MCommanderListWindow gCommanderChooser;
MCommanderListWindow gPrincessChooser;
// The two views have separate lists, so filling one for a new request leaves the rows of the other
// as they are.
MCommanderList gCommanderViewList(kCommanderCount);
MCommanderList gPrincessViewList(kCommanderCount);
MCommanderList gCommanderWorkList(kCommanderCount);
MListState gCommanderListState;

namespace {

// 武将名, 状態, 年齢, 夫婦.
constexpr int32_t kPrincessSortable[] = {0, 4, 6, 37};
// The princesses related to a person that the princess view lists.
constexpr uint32_t kHousePrincessKin = 7;

// Takes the fixed column number, not the property key: age is column 6 here although its key in
// kColumns is 15.
bool bPrincessSortable(int32_t column) {
  return std::find(std::begin(kPrincessSortable), std::end(kPrincessSortable), column) != std::end(kPrincessSortable);
}

}  // namespace

// The first number of a row equals its index in the array, and the default masks select columns by
// that number. Bit 2 of kDefaultHigh, for example, is column 32 + 2 = 34, 修行内容. A row moved or
// inserted therefore shifts the meaning of the masks and of kPrincessSortable.
const MListColumn MCommanderListKind::kColumns[kColumnCount] = {
    {0, "武将名", 12, 0}, {1, "所属大名", 8, 10}, {2, "居城", 10, 11},   {3, "一門", 4, 12},    {4, "状態", 6, 13},
    {5, "身分", 6, 14},   {6, "年齢", 4, 15},     {7, "仕官", 4, 16},    {8, "勲功", 4, 17},    {9, "忠誠", 4, 18},
    {10, "政治", 4, 19},  {11, "戦闘", 4, 20},    {12, "智謀", 4, 21},   {13, "足軽", 4, 22},   {14, "騎馬", 4, 23},
    {15, "鉄砲", 4, 24},  {16, "水軍", 4, 25},    {17, "農業", 4, 40},   {18, "商業", 4, 41},   {19, "建設", 4, 42},
    {20, "外交", 4, 43},  {21, "登用", 4, 44},    {22, "三段", 4, 47},   {23, "騎突", 4, 46},   {24, "焙烙", 4, 48},
    {25, "騎鉄", 4, 49},  {26, "抜穴", 4, 45},    {27, "移動力", 6, 56}, {28, "行動", 4, 26},   {29, "忍者", 4, 50},
    {30, "茶人", 4, 51},  {31, "剣豪", 4, 52},    {32, "僧侶", 4, 53},   {33, "切支丹", 6, 54}, {34, "修行内容", 8, 55},
    {35, "家宝", 4, 29},  {36, "官位", 12, 30},   {37, "夫婦", 12, 34},
};

// Takes a property key, not a column number. The person is dereferenced without a test, so the
// caller must not pass the none person.
const char* MCommanderListKind::sText(const MCommanderHandle& person, int32_t property, char* buffer, int32_t size) {
  return person->sPropertyText(property, buffer, size);
}
int32_t MCommanderListKind::iValue(const MCommanderHandle& person, int32_t property) {
  return person->iPropertyValue(property);
}
int32_t MCommanderListKind::iNumber(const MCommanderHandle& person) { return person->iNumber(); }

// In the princess form this writes four column numbers and the end mark, so out needs room for at
// least five entries.
void MCommanderListWindow::vFillSortable(int32_t* out) {
  if (!bPrincessForm()) {
    MRecordListWindow::vFillSortable(out);
    return;
  }
  int32_t n = 0;
  for (int32_t column : kPrincessSortable) out[n++] = column;
  out[n] = kListColumnsEnd;
}

int32_t MCommanderListWindow::iCellValue(int32_t row, int32_t position) {
  // The position is a place in the table as shown, so iColumnAt first turns it into the fixed
  // column number. Age (6) passes and gets its real value from the base class; 政治 (10) gives 0 in
  // each row.
  if (bPrincessForm() && !bPrincessSortable(iColumnAt(position))) return 0;
  return MRecordListWindow::iCellValue(row, position);
}

void MCommanderListWindow::vOnRecordPicked(int32_t row) {
  const MCommanderHandle person = pRecordAt(row);
  // The none test comes first because the second test already dereferences the person.
  if (person.bIsNone() || !person->bIsValid()) return;
  if (person->bIsPrincess()) {
    gPrincessInfoWindow.vSetPrincess(person);
    gPrincessInfoWindow.vOpen();
  } else {
    // The 0 asks for the full form with command buttons. The person is set before opening because
    // vOpen lays the window out for him.
    gCommanderInfoWindow.vSetCommander(person, 0);
    gCommanderInfoWindow.vOpen();
  }
}

int32_t vShowCommanderList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                           uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  // The helper's result is reduced to 1 or 0, so callers learn whether the view opened but not how
  // many persons passed.
  return iShowListView(gCommanderListView, gCommanderViewList, owner, filterFlags, filterKey, flags,
                       gCommanderListState, columnsLow, columnsHigh, sListTitle(title, "武将一覧")) > 0
             ? 1
             : 0;
}

int32_t vShowHousePrincesses(const MCommanderHandle& person, uint32_t flags, uint32_t columnsLow, uint32_t columnsHigh,
                             const char* title) {
  // A view still open shows rows of gPrincessViewList, so it is closed before that list is
  // refilled for another person.
  if (gPrincessListView.bShown()) {
    vResetListModalState();
    gPrincessListView.vClose();
  }
  gPrincessViewList.iSelectPrincessesFor(person, kHousePrincessKin);
  return iShowFilledList(gPrincessListView, gPrincessViewList, flags, gCommanderListState, columnsLow, columnsHigh,
                         sListTitle(title, "姫一覧"));
}

int32_t iChooseCommanders(MCommanderList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags,
                          uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  return iRunListChooser(gCommanderChooser, list, owner, gCommanderListState, markLimit, flags, result, columnsLow,
                         columnsHigh, sListTitle(title, "武将選択"), false);
}

MCommanderHandle pChooseCommander(MCommanderList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                                  uint32_t columnsHigh, const char* title) {
  // With a mark limit of 1 the return value is the row itself, so no result array is needed.
  const int32_t row = iChooseCommanders(list, owner, 1, flags, nullptr, columnsLow, columnsHigh, title);
  // Row 0 is a real pick, so cancelling is recognised by kListCancelled and not by zero. The row
  // is looked up in the caller's list as it stands after the chooser returns.
  return row == kListCancelled ? MCommanderHandle() : list.pAt(row);
}

int32_t iChoosePrincesses(MCommanderList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags,
                          uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  return iRunListChooser(gPrincessChooser, list, owner, gCommanderListState, markLimit, flags, result, columnsLow,
                         columnsHigh, sListTitle(title, "姫選択"), false);
}

MCommanderHandle pChoosePrincess(MCommanderList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                                 uint32_t columnsHigh, const char* title) {
  // Works as pChooseCommander does, but through the princess chooser's own window.
  const int32_t row = iChoosePrincesses(list, owner, 1, flags, nullptr, columnsLow, columnsHigh, title);
  return row == kListCancelled ? MCommanderHandle() : list.pAt(row);
}
