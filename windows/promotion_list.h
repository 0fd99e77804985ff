// The promotion list: at the month's promotion step, the persons of one house who
// rose in rank, grouped by their new rank from the highest down, in a modal window
// sized to the names (at most 15 lines of names are shown; the title gives the full
// count).
#pragma once

#include <cstdint>
#include <memory>

#include "ui/window.h"
#include "people/commander_list.h"
#include "world/handles.h"

constexpr int32_t kPromotionRankRows = 6;
// Ranks 0 (足軽頭) to 4 (宿老) are listed; a new daimyo (5) is not.
constexpr int32_t kPromotionListedRanks = 5;
constexpr int32_t kPromotionMaxLines = 15;
// Bytes of names on one line before the next name wraps.
constexpr int32_t kPromotionLineBytes = 80;
constexpr int32_t kPromotionFirstWidth = 648;
constexpr int32_t kPromotionFirstHeight = 372;

class MPromotionListWindow : public MWindow {
 public:
  struct MRow {
    MRow();
    int32_t rank = 0;
    std::unique_ptr<MCommanderList> people;
    int32_t count = 0;
    int32_t lines = 0;
  };

  MPromotionListWindow();
  ~MPromotionListWindow() override;

  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iDrawSelf() override;

  // Fills the rows from the list (count persons from first on, of the first one's
  // house) and works out the window's size.
  void vLayoutRows(const MCommanderList& list, int32_t count, int32_t first);
  // Makes the window at its computed size, with its button and title.
  void vBuild();

  MRow rows[kPromotionRankRows];
  MHouseHandle house;
  MPoint size{kPromotionFirstWidth, kPromotionFirstHeight};
  int32_t total = 0;
  int32_t nameWidth = 0;
  // The title's text; the window keeps a pointer to it.
  char titleText[96] = {};

 private:
  void vDrawRows();
};

// Shows the promotions of the house of the person at `first` in the list, taking up
// to `count` persons from there on.
void vShowPromotionList(const MCommanderList& list, int32_t count, int32_t first);
