/*
 * Keeps the parties, title and gift of a diplomatic scene and paints them as four boxes over the
 * scene picture. vSetParties begins a scene by storing both sides, emptying the gift and opening
 * the window; vSetGift may then fill the gift box. The setters only change the stored state and
 * ask for a redraw, and iDrawSelf does the painting from that state. The scene picture number also
 * decides the content: hall, court and field each have their own counterpart text and source of
 * friendliness.
 */
#include "diplomacy/envoy_panel.h"

#include <cstring>

#include "diplomacy/diplomatic_event.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/buttons.h"
#include "ui/grpmgr.h"
#include "ui/help_context.h"
#include "ui/image_pack.h"
#include "world/treasure.h"

// Built before the program starts and kept to its end, as every screen window.
MEnvoyPanel gEnvoyPanel(kEnvoyPanelWindowId, kHallScene);

namespace {

constexpr uint32_t kPanelContainerFlags = 0x2000;
constexpr uint32_t kPanelStyle = 17;
constexpr int32_t kInk = 23;
constexpr int32_t kPaper = 16;
constexpr int32_t kBoxBackground = 1013;
constexpr int32_t kHelpContext = 2122;
constexpr int32_t kTextY = 8;
// Pixels for one byte of Shift-JIS text, so a double-byte character takes 16. vDrawEnvoyBox turns
// string lengths into positions with it.
constexpr int32_t kCharWidth = 8;
// Beyond this many bytes a house name and its capital run together without the
// blank between them, so that both still fit the counterpart's box.
constexpr size_t kCounterpartBytes = 19;
constexpr int32_t kPeasantLeaderStatus = 7;
constexpr int32_t kIndependentStatus = 2;

void vPiece(int32_t n, int32_t x, int32_t y) { gWinFramePack.iDrawEntry(n, x, y, RASTER_TRANSPARENT, kInk, kPaper); }

// A border of 8-pixel frame pieces around the box.
void vDrawBorder(const MRect& box) {
  // Right and bottom are where the last pieces start, not the box's outer edge. For the envoy box
  // (x 184, width 276) right is 452; the width is no multiple of 8, so the top piece at 448 runs
  // into the corner, and the corners are therefore drawn last.
  const int32_t right = box.x + box.w - kFramePieceSize;
  const int32_t bottom = box.y + box.h - kFramePieceSize;
  for (int32_t x = box.x + kFramePieceSize; x < right; x += kFramePieceSize) {
    vPiece(FRAME_TOP, x, box.y);
    vPiece(FRAME_BOTTOM, x, bottom);
  }
  for (int32_t y = box.y + kFramePieceSize; y < bottom; y += kFramePieceSize) {
    vPiece(FRAME_LEFT, box.x, y);
    vPiece(FRAME_RIGHT, right, y);
  }
  vPiece(FRAME_TOP_LEFT, box.x, box.y);
  vPiece(FRAME_TOP_RIGHT, right, box.y);
  vPiece(FRAME_BOTTOM_LEFT, box.x, bottom);
  vPiece(FRAME_BOTTOM_RIGHT, right, bottom);
}

void vPrintAtX(int32_t x, const std::string& text) {
  gDrawContext.textPos = MPoint(x, kTextY);
  // Passed through "%s" so that a percent sign in a name or title is printed and not read as a
  // format.
  gDrawContext.vPrintf("%s", text.c_str());
}

// The text is built in a 256-byte buffer, terminator included, and returned as a string of its
// own, so it stays valid after the buffer is gone.
std::string sFormatted(const char* format, auto... values) {
  char buffer[256];
  iFormatText(buffer, format, values...);
  return buffer;
}

}  // namespace

MEnvoyPanel::MEnvoyPanel(int32_t windowIdGiven, int32_t scenePictureGiven)
    : scenePicture(scenePictureGiven), windowId(windowIdGiven) {}

void MEnvoyPanel::vCreate() {
  MWindow::vCreate(0, 0, kEnvoyPanelWidth, kEnvoyPanelHeight, kPanelContainerFlags, kPanelStyle, gEmptyText, windowId);
}

void MEnvoyPanel::vSetParties(int32_t picture, const MCommanderHandle& envoyGiven,
                              const MCommanderHandle& counterpartGiven, const char* titleText) {
  scenePicture = picture;
  // Handles not in use are stored as none, so the drawing code only has to test bIsNone. The
  // houses are taken from the stored handles, after this step.
  envoy = bInUse(envoyGiven) ? envoyGiven : MCommanderHandle();
  envoyHouse = bInUse(envoy) && bInUse(envoy->pHouse()) ? envoy->pHouse() : MHouseHandle();
  vRedrawBoxes();
  counterpart = bInUse(counterpartGiven) ? counterpartGiven : MCommanderHandle();
  counterpartHouse = bInUse(counterpart) && bInUse(counterpart->pHouse()) ? counterpart->pHouse() : MHouseHandle();
  vRedrawBoxes();
  title = titleText == nullptr ? std::string() : std::string(titleText);
  // Without this the gift of the previous scene would show in the new one.
  gift.clear();
  vRedrawBoxes();
  // Also needed when the panel is already shown: the box redraws cover only the strip, while vOpen
  // repaints the whole window and with it a changed picture.
  vOpen();
}

// A treasure takes precedence over gold when both are given. Gold is labelled as an offering at
// court and as a visitor's present in the other scenes.
void MEnvoyPanel::vSetGift(int32_t gold, const MTreasureHandle& treasure) {
  if (bInUse(treasure)) {
    gift = sFormatted(SJ("%s(%d等級) "), treasure->sName(), treasure->iGrade());
  } else if (gold > 0) {
    gift = sFormatted(SJ("%s 金銭 %4d"), scenePicture == kCourtScene ? SJ("献上品") : SJ("手土産"), gold);
  } else {
    return;
  }
  vRedrawBoxes();
}

void MEnvoyPanel::vOpen() {
  // The position is set before either branch, so a panel already on screen gets it as well.
  origin = pCentredOnScreen(rect.w, rect.h).pPos();
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MEnvoyPanel::vClose() {
  // Returning here keeps gModalDone untouched; setting it for a hidden panel could end a modal
  // loop that has nothing to do with this scene.
  if (!bShown()) return;
  MWindow::vClose();
  gModalDone = 1;
}

void MEnvoyPanel::vDestroy() {
  title.clear();
  gift.clear();
  vRedrawBoxes();
  MWindow::vDestroy();
}

// Does nothing while the panel is hidden, so the setters may call it before the window opens.
void MEnvoyPanel::vRedrawBoxes() {
  if (!bShown()) return;
  for (const MRect* box : {&kEnvoyCounterpartBox, &kEnvoyEnvoyBox, &kEnvoyFriendlinessBox, &kEnvoyGiftBox}) {
    iRedrawRect(this, *box);
  }
}

// --- What the boxes say -----------------------------------------------------------------------

std::string MEnvoyPanel::sCounterpartText() const {
  switch (scenePicture) {
    case kHallScene: {
      if (counterpartHouse.bIsNone()) return {};
      const char* name = counterpartHouse->sName();
      const MCastleHandle capital = counterpartHouse->pCapital();
      const char* place = bInUse(capital) ? capital->sDisplayName() : gEmptyText;
      // Counts bytes without the blank: 6 + 13 = 19 still keeps it, 20 drops it.
      const bool tight = std::strlen(name) + std::strlen(place) > kCounterpartBytes;
      return sFormatted(tight ? "%s%s" : "%s %s", name, place);
    }
    case kCourtScene:
      if (counterpart.bIsNone()) return {};
      return sFormatted(SJ("朝廷 %s"), counterpart->sFullName());
    case kFieldScene: {
      if (counterpart.bIsNone()) return {};
      const int32_t status = counterpart->iStatus();
      // Any other status gives an empty standing, and the printed name then starts after a blank.
      const char* standing = status == kPeasantLeaderStatus ? SJ("一揆首謀者")
                             : status == kIndependentStatus ? SJ("独立勢力")
                                                            : gEmptyText;
      return sFormatted("%s %s", standing, counterpart->sFullName());
    }
    default:
      return {};
  }
}

// In the hall this is the counterpart house's friendship towards the envoy's house, not the
// reverse; at court it is the envoy house's standing. The field has no value and gives -1, which
// sFriendlinessText turns into an empty box.
int32_t MEnvoyPanel::iFriendliness() const {
  if (scenePicture == kHallScene && !counterpartHouse.bIsNone() && !envoyHouse.bIsNone()) {
    return counterpartHouse->iFriendshipPercent(envoyHouse);
  }
  if (scenePicture == kCourtScene && !envoyHouse.bIsNone()) return envoyHouse->iCourtStanding();
  return -1;
}

std::string MEnvoyPanel::sFriendlinessText() const {
  const int32_t value = iFriendliness();
  return value < 0 ? std::string() : sFormatted(SJ("友好度 %3d"), value);
}

// --- Drawing ----------------------------------------------------------------------------------

template <class Print>
void MEnvoyPanel::vDrawBox(const MRect& box, Print print) {
  MHeldScreenUpdates hold;
  const MRect savedClip = gDrawContext.clip;
  const MPoint at = gDrawContext.origin;
  // The box is in window coordinates, so the drawing origin is added. Intersecting with the
  // current clip keeps a partial redraw inside the area being repainted.
  gDrawContext.vSetClip(pRectIntersection(MRect(at.x + box.x, at.y + box.y, box.w, box.h), savedClip));
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  vSetLineColours(RASTER_COPY, kInk, kPaper);
  // Drawn at the same place for each box; the clip lets only the part under this box through, so
  // one picture serves the whole strip.
  gGrpMgr.iDrawPicture(kBoxBackground, 4, 4, RASTER_COPY, kInk, kPaper);
  // The printers may return early when they have nothing to show. That leaves only the lambda, so
  // the border is still drawn and the clip restored.
  print();
  vDrawBorder(box);
  gDrawContext.vSetClip(savedClip);
}

void MEnvoyPanel::vDrawCounterpartBox() {
  vDrawBox(kEnvoyCounterpartBox, [this] {
    // Only the hall shows a house, so only there does a crest push the text from x 8 to 32.
    if (scenePicture == kHallScene) {
      if (counterpartHouse.bIsNone()) return;
      counterpartHouse->iDrawCrest(4, 4);
      vPrintAtX(32, sCounterpartText());
    } else {
      vPrintAtX(8, sCounterpartText());
    }
  });
}

void MEnvoyPanel::vDrawEnvoyBox() {
  vDrawBox(kEnvoyEnvoyBox, [this] {
    if (envoy.bIsNone()) return;
    const std::string head = sFormatted(SJ("%s使者"), title.c_str());
    vPrintAtX(192, head);
    // The length in bytes places what follows. A 4-byte title plus the 4-byte suffix gives 8, or
    // 64 pixels from x 192: the crest goes to 260 and the house name to 288. After a 4-byte house
    // name the envoy's name starts at 288 + 32 + 4 = 324.
    const int32_t n = static_cast<int32_t>(head.size());
    if (!envoyHouse.bIsNone()) {
      envoyHouse->iDrawCrest(n * kCharWidth + 196, 4);
      const std::string name = envoyHouse->sName();
      vPrintAtX(n * kCharWidth + 224, name);
      vPrintAtX(n * kCharWidth + 224 + kCharWidth * static_cast<int32_t>(name.size()) + 4, envoy->sFullName());
    } else {
      vPrintAtX(n * kCharWidth + 196, envoy->sFullName());
    }
  });
}

void MEnvoyPanel::vDrawFriendlinessBox() {
  vDrawBox(kEnvoyFriendlinessBox, [this] {
    const std::string text = sFriendlinessText();
    // Window coordinates: the box starts at 460, so the text stands 8 pixels in, as the gift does
    // at 564 in its box at 556.
    if (!text.empty()) vPrintAtX(468, text);
  });
}

void MEnvoyPanel::vDrawGiftBox() {
  vDrawBox(kEnvoyGiftBox, [this] { vPrintAtX(564, gift); });
}

int32_t MEnvoyPanel::iDrawSelf() {
  {
    // Spans the whole painting, around the holds taken by the single boxes, and ends with this
    // block before the help context is set.
    MHeldScreenUpdates hold;
    MWindow::iDrawSelf();
    // The picture must come before the boxes, because the strip lies on top of it.
    gGrpMgr.iDrawPicture(scenePicture, 4, 4, RASTER_COPY, kInk, kPaper);
    vDrawEnvoyBox();
    vDrawCounterpartBox();
    vDrawFriendlinessBox();
    vDrawGiftBox();
  }
  iSetHelpContext(kHelpContext);
  return 0;
}

void MEnvoyPanel::vResetForTest() {
  // Uses the base class's close so that gModalDone is not set, as this class's own vClose would
  // do. vDestroy then empties title and gift, which is why they are not reset below.
  if (bShown()) MWindow::vClose();
  vDestroy();
  scenePicture = kHallScene;
  envoy = MCommanderHandle();
  envoyHouse = MHouseHandle();
  counterpart = MCommanderHandle();
  counterpartHouse = MHouseHandle();
}
