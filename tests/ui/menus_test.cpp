// The picture menu and the popup list: their layout and place, picking by click,
// leaving them by a click outside or a right click, and scrolling the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/dialogs_fixture.h"
#include "ui/picture_menu.h"
#include "ui/popup_list.h"

namespace zmtest {
namespace {

// Drives two global windows, gPictureMenu and gPopupList, through calls that block until the
// player picks or leaves. A test therefore queues its input and checks with vPlay first, then
// makes the call, and the queued steps run while the window is open. Tests that only look at
// layout set the contents directly and close the window themselves. Each fixture creates its
// window on top of DialogTest's setup and resets it before DialogTest's teardown, so no state
// passes between tests.
class PictureMenuTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    gPictureMenu.vCreate();
  }
  void TearDown() override {
    vResetPictureMenuForTest();
    DialogTest::TearDown();
  }

  // Codes and pictures pair up by index. The codes skip 1, so a returned code can't be mistaken
  // for a position: the second option gives 2.
  const int32_t codes[3] = {0, 2, 3};
  const int32_t pictures[3] = {165, 285, 286};
};

TEST_F(PictureMenuTest, OptionsStandInAColumnAndAClickPicksOne) {
  for (int32_t i = 0; i < 3; ++i) {
    int32_t w = 0, h = 0;
    MPoint at;
    std::vector<MRect> buttons;
    // The sizes are copied out here because closing removes the options. ASSERT_NE leaves only
    // this lambda, so the size check after the run is what protects the indexing of buttons.
    vPlay([&] {
      w = gPictureMenu.rect.w;
      h = gPictureMenu.rect.h;
      at = gPictureMenu.origin;
      for (int32_t k = 0; k < 3; ++k) {
        MComponent* c = pControl(gPictureMenu, codes[k]);
        ASSERT_NE(c, nullptr);
        buttons.push_back(c->rect);
        EXPECT_EQ(static_cast<MIconButton*>(c)->picture, pictures[k]);
      }
    });
    vPlayClickOn(gPictureMenu, codes[i]);
    EXPECT_EQ(iRunPictureMenu(codes, pictures, 3), codes[i]);
    EXPECT_TRUE(bScriptDone());
    EXPECT_EQ(w, 72);
    // Three 24-pixel buttons plus 28 make 100.
    EXPECT_EQ(h, 100);
    ASSERT_EQ(buttons.size(), 3u);
    for (int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(buttons[k].x, 4);
      EXPECT_EQ(buttons[k].y, 24 + 24 * k);
      EXPECT_EQ(buttons[k].w, 64);
      EXPECT_EQ(buttons[k].h, 24);
    }
    // (768 - 72) / 2 is 348, cut down to 344. Later passes reopen the menu and must find it at the
    // same place.
    EXPECT_EQ(at.x, ((768 - 72) / 2) & ~7) << "centred the first time, then where it was";
    EXPECT_EQ(at.y, (512 - 100) / 2);
    EXPECT_FALSE(gPictureMenu.bShown());
    EXPECT_EQ(gPictureMenu.firstChild != nullptr && pControl(gPictureMenu, 2) != nullptr, false)
        << "closing takes the options off";
  }
}

TEST_F(PictureMenuTest, AClickOutsideOrARightClickCancels) {
  vPlayClickAt(MPoint(20, 20));
  EXPECT_EQ(iRunPictureMenu(codes, pictures, 3), kPictureMenuCancelled);
  // The right click lands on the option with code 2, so a cancelled result shows that the button
  // under the pointer doesn't count.
  vPlay([this] { vQueueHeldClick(pControlCentre(gPictureMenu, 2), 100, true); });
  EXPECT_EQ(iRunPictureMenu(codes, pictures, 3), kPictureMenuCancelled) << "0xFFFF becomes 4";
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(gModalResult, kNoModalResult);
  EXPECT_EQ(gModalDone, 0);
}

TEST_F(PictureMenuTest, TheMenuStaysOnTheScreenWithItsLeftEdgeOnTheEightPixelGrid) {
  // For a 72 by 100 menu the furthest origin is 768 - 72 = 696 and 512 - 100 = 412. An x of 13 is
  // cut down to 8, not rounded to 16.
  struct Case {
    MPoint stored;
    MPoint at;
  } cases[] = {
      {MPoint(13, 20), MPoint(8, 20)},
      {MPoint(740, 600), MPoint(696, 412)},
      {MPoint(-40, -5), MPoint(0, 0)},
      {MPoint(-1, 7), MPoint(344, 206)},  // x -1: centred
  };
  for (const Case& c : cases) {
    gPictureMenu.vSetOptions(codes, pictures, 3);
    gPictureMenu.origin = c.stored;
    gPictureMenu.vOpen();
    EXPECT_EQ(gPictureMenu.origin.x, c.at.x) << c.stored.x << ", " << c.stored.y;
    EXPECT_EQ(gPictureMenu.origin.y, c.at.y) << c.stored.x << ", " << c.stored.y;
    gPictureMenu.vClose();
  }
  const int32_t many[7] = {0, 1, 2, 3, 0, 1, 2};
  gPictureMenu.vSetOptions(many, many, 7);
  EXPECT_EQ(gPictureMenu.optionCount, 5) << "the menu holds five buttons";
  EXPECT_EQ(gPictureMenu.menuHeight, 24 * 5 + 28);
  // This menu was never opened, so its options are taken off directly instead of by vClose.
  gPictureMenu.vRemoveOptions();
}

class PopupListTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    gPopupList.vCreate(CONTAINER_MODAL);
    // Numbering from 10 keeps each label at two double-byte characters and two digits, six bytes
    // in all.
    for (int32_t i = 0; i < 12; ++i) items.push_back(sj(("項目" + std::to_string(10 + i)).c_str()));
    // The pointers are taken only once items is full, since a growing vector may move its strings
    // and leave earlier pointers dangling.
    for (const std::string& s : items) texts.push_back(s.c_str());
  }
  void TearDown() override {
    vResetPopupListForTest();
    DialogTest::TearDown();
  }

  // The screen point of visible row r.
  static MPoint pRow(int32_t r) {
    const MRect w = gPopupList.pAbsoluteRect();
    // Rows are 20 high and begin 24 below the window's top; the 10 aims at the middle. r counts
    // from the first visible row, so with 7 at the top, row 2 is item 9.
    return MPoint(w.x + 20, w.y + 24 + 20 * r + 10);
  }

  // The screen point in the middle of a part of the scroll bar (placed in the
  // window's coordinates).
  static MPoint pPart(const MComponent& part) {
    const MRect w = gPopupList.pAbsoluteRect();
    return MPoint(w.x + part.rect.x + part.rect.w / 2, w.y + part.rect.y + part.rect.h / 2);
  }

  std::vector<std::string> items;
  std::vector<const char*> texts;
};

TEST_F(PopupListTest, TheListIsSizedByItsRowsTextsAndScrollBar) {
  // Five visible rows are asked for, starting at item 10, which is past the last full page.
  gPopupList.vSetItems(100, 80, 12, texts.data(), nullptr, nullptr, 0, 5, 10);
  EXPECT_EQ(gPopupList.textWidth, 48) << "six bytes a text";
  EXPECT_EQ(gPopupList.rect.h, 20 * 5 + 28);
  EXPECT_EQ(gPopupList.rect.w, 48 + 16 + 16);
  EXPECT_EQ(gPopupList.firstVisibleRow, 7) << "the last page begins at 12 - 5";
  EXPECT_EQ(gPopupList.scroll.enabled, 1);
  EXPECT_EQ(gPopupList.scroll.rect.x, 80 - 20);
  EXPECT_EQ(gPopupList.scroll.position.y, 7);
  EXPECT_EQ(gPopupList.origin.x, 104) << "snapped to the eight-pixel grid";
  gPopupList.vClose();

  // Zero visible rows means all 12, so the requested first row 3 falls back to 0. The title's
  // temporary string dies with this statement, yet sTitle is read afterwards.
  gPopupList.vSetItems(100, 80, 12, texts.data(), nullptr, sj("選べ").c_str(), 0, 0, 3);
  EXPECT_EQ(gPopupList.visibleRows, 12);
  EXPECT_EQ(gPopupList.firstVisibleRow, 0);
  EXPECT_EQ(gPopupList.scroll.enabled, 0);
  EXPECT_EQ(gPopupList.textWidth, 8 * 4 + 40) << "a title widens the list";
  EXPECT_EQ(gPopupList.rect.w, 72 + 16);
  EXPECT_EQ(sUtf8(gPopupList.sTitle()), "選べ");
  gPopupList.vClose();

  const int16_t numbers[] = {100, 101, -1};
  // The count says 5 but the array has three entries, so reading must stop at the -1.
  gPopupList.vSetItems(100, 80, 5, nullptr, numbers, nullptr, 64, 0, 0);
  EXPECT_EQ(gPopupList.itemCount, 2) << "a list of numbers ends at its -1";
  EXPECT_EQ(gPopupList.textWidth, 64);
  EXPECT_EQ(sUtf8(gPopupList.sTitle()), "") << "no title left over from the list before";
  gPopupList.vClose();
}

TEST_F(PopupListTest, AClickPicksTheRowUnderThePointer) {
  // Passed in as 10 and written back as 7, the row the list really began at.
  int32_t first = 10;
  int32_t highlighted = -1;
  vPlay([this] { vQueueClickAt(pRow(2)); });
  EXPECT_EQ(iRunPopupList(100, 80, 12, texts.data(), nullptr, nullptr, 0, 5, &first, &highlighted), 9);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(highlighted, 9);
  EXPECT_FALSE(gPopupList.bShown());
  const std::vector<std::pair<uint32_t, uint32_t>> menus = {{0x40u, 0x0Cu}, {0x3EAu, 0x807Du}};
  EXPECT_EQ(FakeDialogGame::menuRestores, menus);
}

TEST_F(PopupListTest, TheScrollBarMovesTheRows) {
  int32_t first = 0;
  vPlay([this] { vQueueClickAt(pPart(gPopupList.scroll.downArrow)); });
  vPlay([this] { vQueueClickAt(pPart(gPopupList.scroll.pageDownArrow)); });
  vPlay([this] { vQueueClickAt(pRow(0)); });
  // The top row goes 0, 1, 6, still short of the limit of 7, so clamping plays no part.
  EXPECT_EQ(iRunPopupList(100, 80, 12, texts.data(), nullptr, nullptr, 0, 5, &first, nullptr), 6);
  EXPECT_EQ(first, 6) << "one row down, then a page of five";
  EXPECT_TRUE(bScriptDone());
}

TEST_F(PopupListTest, LeavingTheListPicksNothing) {
  vPlayClickAt(MPoint(700, 500));
  EXPECT_EQ(iPopupList(100, 80, 12, texts.data(), nullptr, nullptr, 0, 5), kNoRow);
  vPlay([this] { vQueueHeldClick(pRow(1), 100, true); });
  EXPECT_EQ(iPopupListAt(MPoint(100, 80), 12, texts.data(), nullptr, nullptr, 0, 5), kNoRow);
  // A click on the title bar picks nothing and the list stays.
  vPlay([this] {
    // Eight pixels down is above the first row, which starts at 24. Had this click closed the
    // list, the result would be kNoRow instead of 4.
    const MRect w = gPopupList.pAbsoluteRect();
    sh().queueMouseDown(w.x + 10, w.y + 8);
    sh().queueMouseUp(w.x + 10, w.y + 8);
  });
  vPlay([this] { vQueueClickAt(pRow(4)); });
  EXPECT_EQ(iPopupList(100, 80, 12, texts.data(), nullptr, nullptr, 0, 5), 4);
  EXPECT_TRUE(bScriptDone());
}

TEST_F(PopupListTest, AListCentredOnThePointerAndATextTooWideForItsRow) {
  // The move must be delivered before vSetItems, because -1, -1 takes the pointer's place.
  sh().queueMouseMove(300, 200);
  vDeliverQueued();
  gPopupList.vSetItems(-1, -1, 3, texts.data(), nullptr, nullptr, 0, 0, 0);
  // Without a scroll bar the width is 48 + 16 = 64, giving 272.
  EXPECT_EQ(gPopupList.origin.x, (300 - 64 / 2 + 4) & ~7);
  EXPECT_EQ(gPopupList.origin.y, 200 - (20 * 3 + 28) / 2);

  auto inkInRow = [&](int32_t r) {
    const MRect w = gPopupList.pAbsoluteRect();
    int32_t ink = 0;
    // Counts pixels of colour 23 inside the row. The width follows textWidth at the time of the
    // call.
    for (uint8_t p : pixels(MRect(w.x + 5, w.y + 24 + 20 * r + 1, gPopupList.textWidth + 6, 18))) {
      ink += p == 23 ? 1 : 0;
    }
    return ink;
  };
  EXPECT_GT(inkInRow(0), 20);
  gPopupList.textWidth = 16;  // as a message text longer than the width asked for
  gPopupList.vDraw();
  EXPECT_EQ(inkInRow(0), 0) << "the text is left out";
  gPopupList.vClose();
}

TEST_F(PopupListTest, AMessageRangeListsConsecutiveNumbers) {
  vPlay([this] {
    EXPECT_EQ(gPopupList.itemCount, 4);
    EXPECT_EQ(gPopupList.itemNumbers[0], 120);
    EXPECT_EQ(gPopupList.itemNumbers[3], 123);
    vQueueClickAt(pRow(3));
  });
  // The result is the row, 3, not the message number 123.
  EXPECT_EQ(iPopupMessageRange(100, 80, 4, 120, nullptr, 64, 0), 3);
  sh().failAllocationsAfter(0);
  EXPECT_EQ(iPopupMessageRangeAt(MPoint(100, 80), 4, 120, nullptr, 64, 0), -1);
  // Lifts the allocation failure so that teardown and later tests can allocate.
  sh().failAllocationsAfter(-1);
}

}  // namespace
}  // namespace zmtest
