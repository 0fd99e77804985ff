/*
 * Turns a request for a thing under the pointer into a balloon drawn straight onto the screen, and
 * later puts back the pixels it covered. A request first ages the tip on show, then compares
 * itself with the current and the expired tip, and only for something new builds a text, places
 * the box, saves the screen beneath and draws. The saved pixels double as the sign that a tip is
 * drawn, and hiding relies on them. Nothing runs on a timer: an old tip goes only when another
 * request or a hide arrives.
 */
#include "map/hover_tip.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/speech.h"
#include "ui/window.h"
#include "units/unit.h"
#include "world/world.h"

MHoverTip gHoverTip;

namespace {

// Indexed by help number. The last entry, 31, is null: a request for it passes the range check but
// ends with no tip.
const char* const kHelpTexts[kHelpTipCount] = {
    "軍勢ﾕﾆｯﾄ", "建設ﾕﾆｯﾄ", "輸送ﾕﾆｯﾄ", "開墾ﾕﾆｯﾄ", "間者ﾕﾆｯﾄ", "使者ﾕﾆｯﾄ", "商業ﾕﾆｯﾄ", "移動ﾕﾆｯﾄ",
    "購入ｺﾏﾝﾄﾞ", "売却ｺﾏﾝﾄﾞ", "登用ｺﾏﾝﾄﾞ", "褒美ｺﾏﾝﾄﾞ", "没収ｺﾏﾝﾄﾞ", "縁組ｺﾏﾝﾄﾞ", "追放ｺﾏﾝﾄﾞ",
    "城下に大砲商人がいます", "城下に鉄甲船商人がいます", "城下に闇商人がいます", "城下に茶器商人がいます",
    "城下に武器商人がいます", "城下に書物商人がいます", "城下に珍品商人がいます", "城下に高級商人がいます",
    "城下に博多商人がいます", "城下に堺商人がいます", "城下に京都商人がいます", "城下に浪人がいます",
    "ﾕﾆｯﾄ情報ｳｨﾝﾄﾞｳ開閉", "小地図ｳｨﾝﾄﾞｳ開閉", "自国領域表示", "他国領域表示", nullptr,
};

// Texts joined here, never used as a format: a name with a '%' in it stays a name.
std::string sJoin(std::initializer_list<const char*> parts) {
  // A null part counts as empty, since appending a null pointer to a string is undefined.
  std::string s;
  for (const char* p : parts) s += p != nullptr ? p : "";
  return s;
}

}  // namespace

const char* sHelpTipText(int32_t number) {
  if (number < 0 || number >= kHelpTipCount || kHelpTexts[number] == nullptr) return nullptr;
  return SJ(kHelpTexts[number]);
}

std::string sCutSjis(const char* text, int32_t bytes) {
  if (text == nullptr || bytes <= 0) return std::string();
  int32_t end = 0;
  for (int32_t i = 0; text[i] != '\0';) {
    // A lead byte right before the terminator counts as one byte, so the scan never steps past the
    // end. With two double-byte characters and a limit of 3, the second would reach 4, so 2 bytes
    // are returned.
    const int32_t step = bSjisLeadByte(static_cast<uint8_t>(text[i])) && text[i + 1] != '\0' ? 2 : 1;
    if (i + step > bytes) break;
    i += step;
    end = i;
  }
  return std::string(text, static_cast<size_t>(end));
}

void MHoverTip::vRequestHelp(int32_t number) {
  if (number < 0 || number >= kHelpTipCount) return;
  vRequest(TIP_HELP, number, nullptr);
}

void MHoverTip::vRequestHouse(const MHouseHandle& house) {
  // An invalid house makes no request at all, so a tip on show is neither aged nor replaced.
  if (house->bIsValid()) vRequest(TIP_HOUSE, house->iNumber(), nullptr);
}

void MHoverTip::vRequestCastle(const MCastleHandle& castle) {
  // Only the none handle is stopped here. A castle that fails bIsValid still goes through, takes
  // down the old tip and gets an empty text in sBuildText.
  if (!castle.bIsNone()) vRequest(TIP_CASTLE, castle->iId(), nullptr);
}

void MHoverTip::vRequestCommander(const MCommanderHandle& person) {
  if (person->bIsValid()) vRequest(TIP_COMMANDER, person->iNumber(), nullptr);
}

void MHoverTip::vRequestUnit(const MUnitHandle& unit) {
  if (unit->bIsValid()) vRequest(TIP_UNIT, unit->iNumber(), nullptr);
}

bool MHoverTip::bMatches(int32_t kind, int32_t number, const char* text, int32_t otherKind, int32_t otherNumber,
                         const std::string& otherText, bool otherHasText) const {
  if (kind != otherKind) return false;
  // Free texts are told apart by content alone; their number is ignored here, though vRequest
  // still needs it to be 0 or more.
  if (kind != TIP_TEXT) return number == otherNumber;
  if (!otherHasText) return false;
  return text == nullptr || text == gEmptyText || otherText == text;
}

void MHoverTip::vRequest(int32_t kind, int32_t number, const char* text) {
  if (bBusy()) return;
  // At exactly 120 ticks the tip still stays. The text and kind must be copied before vHide, which
  // clears the current text.
  if (currentNumber >= 0 && iTicksSince(iTickCount(), shownTick) > kHoverTipTicks) {
    expiredText = currentText;
    hasExpiredText = hasCurrentText;
    // Copies the current kind into the expired bits: kind 4 gives 4 | 32 = 36, and (36 >> 3) & 7
    // reads 4 again.
    kinds = static_cast<uint16_t>((kinds & 7) | ((kinds & 7) << 3));
    expiredNumber = currentNumber;
    vHide();
  }
  // Tested after the ageing, so a negative number can still take down an old tip.
  if (number < 0) return;
  if (currentNumber >= 0 && bMatches(kind, number, text, kinds & 7, currentNumber, currentText, hasCurrentText)) {
    return;
  }
  if (expiredNumber >= 0 &&
      bMatches(kind, number, text, (kinds >> 3) & 7, expiredNumber, expiredText, hasExpiredText)) {
    return;
  }
  // Has to come before building is set, because vHide does nothing while busy. If the old tip has
  // already expired, no pixels are saved and this call forgets the expired one, which may then
  // show again later.
  vHide();
  building = 1;
  kinds = static_cast<uint16_t>((kinds & ~7) | (kind & 7));
  currentNumber = number;
  currentText = sBuildText(kind, number, text);
  hasCurrentText = !currentText.empty();
  if (hasCurrentText) {
    vShow(currentText);
    building = 0;
  } else {
    // Cleared first so that vHide runs and sets the current number back to -1; otherwise a thing
    // without text would count as the current tip.
    building = 0;
    vHide();
  }
}

std::string MHoverTip::sBuildText(int32_t kind, int32_t number, const char* text) const {
  switch (kind) {
    case TIP_HELP: {
      const char* help = sHelpTipText(number);
      return help != nullptr ? sCutSjis(help, kHoverTipNameBytes) : std::string();
    }
    case TIP_HOUSE: {
      const MHouseHandle house = gWorld.pHouse(number);
      return house->bIsValid() ? sCutSjis(house->sName(), kHoverTipNameBytes) : std::string();
    }
    case TIP_CASTLE: {
      const MCastleHandle castle = gWorld.pCastle(number);
      if (castle.bIsNone() || !castle->bIsValid()) return std::string();
      const MHouseHandle owner = castle->pOwner();
      const std::string s = owner->bIsValid() ? sJoin({owner->sName(), " ", castle->sDisplayName()})
                                              : std::string(castle->sDisplayName());
      return sCutSjis(s.c_str(), kHoverTipNameBytes);
    }
    case TIP_COMMANDER: {
      const MCommanderHandle person = gWorld.pCommander(number);
      return person->bIsValid() ? sCutSjis(person->sFullName(), kHoverTipNameBytes) : std::string();
    }
    case TIP_UNIT: {
      const MUnitHandle unit = gWorld.pUnit(number);
      if (!unit->bIsValid()) return std::string();
      const MCommanderHandle leader = unit->pLeader();
      if (!leader->bIsValid()) return std::string();
      const MHouseHandle house = leader->pHouse();
      // The first test that holds names the side, so the last text covers a leader with no valid
      // house who is neither independent nor Ikko.
      const char* side = house->bIsValid()       ? house->sName()
                         : leader->bIsIndependent() ? SJ("独立勢力")
                         : leader->bIsIkko()        ? SJ("一向一揆")
                                                    : SJ("農民一揆");
      const std::string s = sJoin({leader->sFullName(), "(", side, ")"});
      // The cut can take the closing bracket: a 14-byte name with an 8-byte side makes 24 bytes,
      // and 21 remain, as the side's last character would end at 23.
      return sCutSjis(s.c_str(), kHoverTipNameBytes);
    }
    case TIP_TEXT: {
      if (text == nullptr) return std::string();
      const size_t length = std::strlen(text);
      // A long free text is refused whole, not shortened like the names.
      if (length > static_cast<size_t>(kHoverTipTextLimit)) return std::string();
      return std::string(text, length);
    }
    default:
      return std::string();
  }
}

MRect MHoverTip::rcPlacement(int32_t bytes) const {
  const MRect usable = pUsableScreenRect();
  const int32_t W = usable.w;
  const int32_t H = usable.h;
  const MPoint p = gMouse.pScreenPosition();
  // Eight pixels a byte plus 16: 10 bytes give a width of 96. The 8 added below, to the width or
  // the height, lies on the side facing the pointer.
  MRect box(p.x, p.y, 8 * bytes + 16, 24);
  if (p.x <= W / 4) {
    box.x = p.x + 16;
    box.y = std::max(0, p.y - 12);
    box.w += 8;
  } else if (p.x >= 3 * W / 4) {
    // Uses the width before the 8 are added. With the pointer at 600 and a width of 96, x is 488
    // and the widened box ends at 592, 8 short of the pointer.
    box.x = std::max(0, p.x - box.w - 16);
    box.y = std::max(0, p.y - 12);
    box.w += 8;
  } else if (p.y < H / 2) {
    box.x = p.x - box.w / 2;
    box.y = p.y + 16;
    box.h += 8;
  } else {
    box.x = p.x - box.w / 2;
    box.y = p.y - 24 - 16;
    box.h += 8;
  }
  return box;
}

void MHoverTip::vShow(const std::string& text) {
  savedScreen.clear();
  if (text.empty()) {
    currentNumber = -1;
    return;
  }
  const int32_t bytes = static_cast<int32_t>(text.size());
  const MRect box = rcPlacement(bytes);
  const MPoint p = gMouse.pScreenPosition();
  const MRect usable = pUsableScreenRect();
  int32_t side = 3;
  // These tests must stay the same as those in rcPlacement, or the tail would point away from the
  // pointer.
  if (p.x <= usable.w / 4) {
    side = SPEECH_TAIL_LEFT;
  } else if (p.x >= 3 * usable.w / 4) {
    side = SPEECH_TAIL_RIGHT;
  } else if (p.y < usable.h / 2) {
    side = SPEECH_TAIL_UP;
  } else {
    side = SPEECH_TAIL_DOWN;
  }
  try {
    savedScreen.assign(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0);
  } catch (const std::bad_alloc&) {
    savedScreen.clear();
    // Without room for the pixels the balloon could not be removed again, so none is drawn, and
    // the next request may try afresh.
    currentNumber = -1;
    return;
  }
  tipRect = box;
  MDrawingStateScope saved;
  // The box is in screen coordinates, so a window's origin or clip must not apply. The pixels are
  // read before the balloon covers them.
  gDrawContext.vSetOrigin(0, 0);
  gDrawContext.vSetClip(gDrawContext.screen);
  gDrawContext.pGetImage(box, savedScreen.data());
  vDrawSpeechBalloonAt(box, side, text.c_str(), kSpeechDefault, 0);
  shownTick = iTickCount();
}

void MHoverTip::vHide() {
  if (bBusy()) return;
  currentNumber = -1;
  currentText.clear();
  hasCurrentText = false;
  // With a tip on screen the expired record is kept, which lets vRequest record a tip as expired
  // and then hide it. With nothing on screen it is dropped.
  if (!savedScreen.empty()) {
    MDrawingStateScope saved;
    gDrawContext.vSetOrigin(0, 0);
    gDrawContext.vSetClip(gDrawContext.screen);
    vSetLineColours(RASTER_COPY, 16, 16);
    vSetBitmapColours(RASTER_COPY, 16, 16);
    gDrawContext.vPutImage(tipRect, savedScreen.data());
    savedScreen.clear();
  } else {
    expiredNumber = -1;
    expiredText.clear();
    hasExpiredText = false;
  }
}

// Also clears the suppression, and drops any saved pixels without putting them back on the screen.
void MHoverTip::vResetForTest() { *this = MHoverTip(); }
