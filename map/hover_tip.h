// The hover tip: a short name in a speech balloon next to the mouse pointer for the
// thing under it (a button's help, a house, a castle, a person, a unit, or a text a
// window supplies). One record, gHoverTip. A tip shows as soon as a new thing is
// asked for, goes after 120 ticks at the next request, and does not come back for
// the same thing until something else was asked for or it was hidden with nothing
// shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "world/handles.h"

enum EHoverTipKind : int32_t {
  TIP_HELP = 0,
  TIP_HOUSE = 1,
  TIP_CASTLE = 2,
  TIP_COMMANDER = 3,
  TIP_UNIT = 4,
  TIP_TEXT = 5,
};

constexpr int32_t kHelpTipCount = 32;
constexpr int32_t kHoverTipTicks = 120;
// Kinds 0 to 4 are built in 23 bytes (22 characters' bytes); free texts of 41 bytes
// or more give no tip.
constexpr int32_t kHoverTipNameBytes = 22;
constexpr int32_t kHoverTipTextLimit = 40;

// The help text of a number, or nullptr when it has none.
const char* sHelpTipText(int32_t number);

class MHoverTip {
 public:
  // text: the free text of kind 5 (nullptr or the empty text: "the current one").
  void vRequest(int32_t kind, int32_t number, const char* text);
  void vRequestHelp(int32_t number);
  void vRequestHouse(const MHouseHandle& house);
  void vRequestCastle(const MCastleHandle& castle);
  void vRequestCommander(const MCommanderHandle& person);
  void vRequestUnit(const MUnitHandle& unit);
  void vHide();

  bool bShown() const { return currentNumber >= 0 && !savedScreen.empty(); }
  const std::string& sText() const { return currentText; }
  MRect rcTip() const { return tipRect; }
  int32_t iCurrentKind() const { return kinds & 7; }
  int32_t iCurrentNumber() const { return currentNumber; }

  // The second busy flag, which the window framework sets while it handles a click
  // or opens and closes a window: requests and hides do nothing meanwhile.
  int32_t iSuppression() const { return suppressed; }
  void vSetSuppression(int32_t value) { suppressed = value; }

  void vResetForTest();

 private:
  bool bBusy() const { return building != 0 || suppressed != 0; }
  bool bMatches(int32_t kind, int32_t number, const char* text, int32_t otherKind, int32_t otherNumber,
                const std::string& otherText, bool otherHasText) const;
  // The text of a tip; empty for none.
  std::string sBuildText(int32_t kind, int32_t number, const char* text) const;
  void vShow(const std::string& text);
  MRect rcPlacement(int32_t bytes) const;

  uint16_t kinds = 0;  // bits 0-2 current kind, bits 3-5 expired kind
  int32_t currentNumber = -1;
  int32_t expiredNumber = -1;
  int32_t shownTick = 0;
  std::string currentText;
  bool hasCurrentText = false;
  std::string expiredText;
  bool hasExpiredText = false;
  std::vector<uint8_t> savedScreen;
  MRect tipRect;
  int32_t building = 0;
  int32_t suppressed = 0;
};

extern MHoverTip gHoverTip;

// The longest start of a Shift-JIS text that fits in `bytes` bytes without cutting
// a double-byte character in two.
std::string sCutSjis(const char* text, int32_t bytes);
