/*
 * Lists units as a table for browsing and for choosing, with the cells supplied by the unit
 * itself. A unit picked from a row opens in the army or the unit detail window according to its
 * kind, unless it is a computer house's fighting unit, which is refused with a warning. The view
 * fills gUnitViewList and the chooser uses its caller's list, but both pass the same
 * gUnitListState.
 */
#include "windows/unit_list_window.h"

#include "platform/sjis.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "windows/army_detail_window.h"
#include "windows/unit_detail_window.h"

MUnitListWindow gUnitListView;
MUnitListWindow gUnitChooser;
MUnitList gUnitViewList(kUnitCount);
MListState gUnitListState;

namespace {

constexpr int32_t kWarningSound = 3;

}  // namespace

// The fourth number is the key for sText and iValue. Headings repeat, so only the key tells the
// columns apart: each of the five sections has three in a row, from 23 for 第１ to 37 for the last
// 混乱.
const MListColumn MUnitListKind::kColumns[kColumnCount] = {
    {0, "ﾕﾆｯﾄ名", 6, 0},     {1, "所属大名", 8, 2},   {2, "指揮武将", 12, 1},  {3, "所属城", 10, 3},
    {4, "目的", 8, 11},      {5, "目標", 12, 12},     {6, "残期間", 8, 13},    {7, "金銭", 6, 38},
    {8, "兵糧", 6, 4},       {9, "総兵士", 6, 5},     {10, "大砲", 4, 20},     {11, "鉄甲船", 6, 21},
    {12, "行動", 4, 22},     {13, "第１", 4, 23},     {14, "兵士", 4, 24},     {15, "混乱", 4, 25},
    {16, "第２", 4, 26},     {17, "兵士", 4, 27},     {18, "混乱", 4, 28},     {19, "第３", 4, 29},
    {20, "兵士", 4, 30},     {21, "混乱", 4, 31},     {22, "第４", 4, 32},     {23, "兵士", 4, 33},
    {24, "混乱", 4, 34},     {25, "第５", 4, 35},     {26, "兵士", 4, 36},     {27, "混乱", 4, 37},
    {28, "輸送金銭", 8, 14}, {29, "輸送兵糧", 8, 15}, {30, "輸送軍馬", 8, 16}, {31, "輸送鉄砲", 8, 17},
    {32, "輸送兵士", 8, 18}, {33, "輸送大砲", 8, 19},
};

const char* MUnitListKind::sText(const MUnitHandle& unit, int32_t key, char* buffer, int32_t size) {
  return unit->sColumnText(key, buffer, size);
}
// The value comes from iSortKey and the text from sColumnText, so a new column's key must be known
// to both.
int32_t MUnitListKind::iValue(const MUnitHandle& unit, int32_t key) { return unit->iSortKey(key); }
int32_t MUnitListKind::iNumber(const MUnitHandle& unit) { return unit->iNumber(); }

void MUnitListWindow::vOnRecordPicked(int32_t row) {
  const MUnitHandle unit = pRecordAt(row);
  if (unit.bIsNone() || !unit->bIsValid()) return;
  // Tested before either detail window is touched, so a refusal leaves an open one as it was.
  // Units of other houses that are not fighting units can still be viewed.
  if (!unit->bHouseIsPlayer() && unit->bIsFighting()) {
    vWarningMessage(SJ(kComputerArmyRefusal), kWarningSound);
    return;
  }
  if (unit->bIsArmyOrNavy()) {
    gArmyDetailWindow.vClear();
    gArmyDetailWindow.vSetUnit(unit);
    gArmyDetailWindow.vOpen();
  } else {
    gUnitDetailWindow.vClear();
    gUnitDetailWindow.vSetUnit(unit);
    gUnitDetailWindow.vOpen();
  }
}

void vShowUnitList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                   uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  iShowListView(gUnitListView, gUnitViewList, owner, filterFlags, filterKey, flags, gUnitListState, columnsLow,
                columnsHigh, sListTitle(title, "ﾕﾆｯﾄ一覧"));
}

int32_t iChooseUnits(MUnitList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags, uint16_t* result,
                     uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  return iRunListChooser(gUnitChooser, list, owner, gUnitListState, markLimit, flags, result, columnsLow, columnsHigh,
                         sListTitle(title, "ﾕﾆｯﾄ選択"), true);
}

MUnitHandle pChooseUnit(MUnitList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                        uint32_t columnsHigh, const char* title) {
  // With mark limit 1 the result is a row of the list or kListCancelled, which must be ruled out
  // before pAt. The flags pass unchanged, so a caller's LIST_RESUME stays in force, unlike in
  // pChooseTreasure.
  const int32_t row = iChooseUnits(list, owner, 1, flags, nullptr, columnsLow, columnsHigh, title);
  return row == kListCancelled ? MUnitHandle() : list.pAt(row);
}
