/*
 * Draws the pressable controls and follows the mouse while they are held. A press reaches
 * bOnLeftButton, which checks that the control is shown, hit and not covered. Framed and image
 * buttons then hand it to MButton, toggles and latches follow it in bTrackToggle, and
 * MRepeatButton sends commands to its window itself until the release. vShowState changes the
 * BUTTON_PRESSED bit and the drawn look together, so the two agree. In vDrawState the icon and
 * text buttons add their picture or caption on top of the common frame.
 */
#include "ui/buttons.h"

#include <algorithm>
#include <cstring>

#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "ui/image_pack.h"

const char gEmptyText[1] = {'\0'};

namespace {

// Ids given to the constructors keep their low 12 bits: 0x1234 becomes 0x0234.
constexpr uint32_t kIdBits = 0x0FFF;
// Measured with iTickCount: 10 ticks after the first command, 1 after the later ones.
constexpr int32_t kFirstRepeatDelay = 10;
constexpr int32_t kLaterRepeatDelay = 1;
constexpr int32_t kMostRepeats = 0xFFFF;
constexpr int32_t kCaptionCharWidth = 8;
constexpr int32_t kCaptionHeight = 16;
constexpr int32_t kCaptionLeftInset = 8;
constexpr int32_t kCaptionBackground = 15;
constexpr int32_t kPictureForeground = 23;
constexpr int32_t kPictureBackground = 16;

// The address of gEmptyText marks a missing text, so another empty string does count as text here.
bool bHasText(const char* text) { return text != nullptr && text != gEmptyText; }

struct MPointerRead {
  MPoint point;
  bool left = false;
};

// Reads the pointer relative to the container being served (and pumps one message).
MPointerRead pReadPointer() {
  MPointerRead read;
  bool right = false;
  gMouse.vReadState(read.point.x, read.point.y, read.left, right);
  return read;
}

// Draws the button in the given look with the mouse pointer hidden.
void vShowState(MButton& button, bool pressed) {
  if (pressed) {
    button.state |= BUTTON_PRESSED;
  } else {
    button.state &= ~BUTTON_PRESSED;
  }
  MPointerHiddenScope hidden;
  button.vDrawState(pressed ? 1 : 0);
}

// The toggle's and the latch's press: the look follows the pointer between the
// new state (inside) and the old one (outside) until the release decides.
bool bTrackToggle(MButton& button, MEvent& event) {
  // On a released button old is false and wanted true: dragging off shows it released again, and
  // letting go there returns false with event.code untouched. Only a release inside stores the id
  // as the command.
  const bool old = (button.state & BUTTON_PRESSED) != 0;
  const bool wanted = !old;
  vShowState(button, wanted);
  bool inside = true;
  for (;;) {
    const MPointerRead read = pReadPointer();
    inside = bPointInRect(read.point, button.rect);
    const bool look = inside ? wanted : old;
    if (look != ((button.state & BUTTON_PRESSED) != 0)) vShowState(button, look);
    if (!read.left) break;
    vIdleWait();
  }
  vShowState(button, inside ? wanted : old);
  if (!inside) return false;
  event.code = static_cast<int32_t>(button.idWord);
  return true;
}

bool bMayPress(const MComponent& component, bool shown, const MEvent& event) {
  return shown && bPointInRect(MPoint(event.x, event.y), component.rect) &&
         !bControlCovered(component);
}

}  // namespace

// As the destructor gives the screen back, a drawing method may return early, as
// MIconButton::vDrawState does without a picture.
MHeldScreenUpdates::MHeldScreenUpdates() { bHoldScreen(0); }
MHeldScreenUpdates::~MHeldScreenUpdates() { bHoldScreen(1); }

// --- Geometry helpers ------------------------------------------------------------------

MRect pComponentRect(const MComponent& component) { return component.rect; }

MPoint pComponentSize(const MComponent& component) { return component.rect.pSize(); }

MRect& pCopyRect(MRect& destination, const MRect& rect) {
  destination = rect;
  return destination;
}

MContainer* pTopContainer(const MComponent& component) {
  MContainer* window = component.parent;
  while (window != nullptr && window->parent != nullptr) window = window->parent;
  return window;
}

MRect pScreenRect(const MComponent& component) {
  // The rectangle is relative to the parent, so the parent's place on the screen is added; without
  // a parent it is taken as it stands.
  if (component.parent == nullptr) return component.rect;
  return pRectMoved(component.rect, component.parent->pAbsoluteRect().pPos());
}

bool bControlCovered(const MComponent& component) {
  MContainer* window = pTopContainer(component);
  // Without a window there is nothing to compare with, so the control counts as uncovered.
  if (window == nullptr) return false;
  return gDesktop.bAreaOverlapped(pScreenRect(component), window);
}

// --- MFramedButton -----------------------------------------------------------------------

MFramedButton::MFramedButton() { state = BUTTON_SHOWN; }

MFramedButton::MFramedButton(uint32_t id, const MRect& r) : MButton(id & kIdBits, r) {
  state = BUTTON_SHOWN;
}

// The base copy called here is MComponent's, so the state bits, shown and pressed among them, are
// copied separately.
MFramedButton& MFramedButton::pCopyFrom(const MFramedButton& other) {
  MComponent::pCopyFrom(other);
  state = other.state;
  frameStyle = other.frameStyle;
  return *this;
}

void MFramedButton::vSetShown(bool shown) {
  if (shown) {
    state |= BUTTON_SHOWN;
  } else {
    state &= ~BUTTON_SHOWN;
  }
}

bool MFramedButton::bOnLeftButton(MEvent& event) {
  if (!bMayPress(*this, bShown(), event)) return false;
  return MButton::bOnLeftButton(event);
}

void MFramedButton::vDrawState(int32_t pressed) {
  if (!bShown()) return;
  MHeldScreenUpdates hold;
  gWinFramePack.iDrawStrip(pressed != 0 ? kButtonStripPressed : kButtonStripReleased, rect.x,
                           rect.y, rect.w, RASTER_COPY);
}

// --- MIconButton ---------------------------------------------------------------------------

MIconButton::MIconButton() = default;

MIconButton::MIconButton(uint32_t id, const MRect& r, int32_t pictureNumber)
    : MFramedButton(id, r), picture(pictureNumber) {}

MIconButton& MIconButton::pCopyFrom(const MIconButton& other) {
  MFramedButton::pCopyFrom(other);
  picture = other.picture;
  margin = other.margin;
  return *this;
}

void MIconButton::vDrawState(int32_t pressed) {
  if (!bShown()) return;
  MHeldScreenUpdates hold;
  // The frame goes first, as it would cover the picture. A picture of 16 x 16 in a 48 x 24 button
  // stands 16 right and 4 down, and one pixel further each way when pressed.
  MFramedButton::vDrawState(pressed);
  if (picture == kNoPicture) return;
  const MPoint size = gWinFramePack.pEntrySize(picture);
  const int32_t shift = pressed != 0 ? 1 : 0;
  gWinFramePack.iDrawEntry(picture, rect.x + (rect.w - size.x) / 2 + shift,
                           rect.y + (rect.h - size.y) / 2 + shift, RASTER_TRANSPARENT,
                           kPictureForeground, kPictureBackground);
}

// --- MTextButton ---------------------------------------------------------------------------

MTextButton::MTextButton() = default;

MTextButton& MTextButton::pCopyFrom(const MTextButton& other) {
  MFramedButton::pCopyFrom(other);
  caption = other.caption;
  colours = other.colours;
  return *this;
}

// Null or gEmptyText keeps the caption there was, so a caption cannot be cleared this way.
void MTextButton::vSetText(const char* text) {
  if (bHasText(text)) caption = text;
}

void MTextButton::vDrawState(int32_t pressed) {
  if (!bShown()) return;
  MHeldScreenUpdates hold;
  MFramedButton::vDrawState(pressed);
  if (!bHasText(caption)) return;
  const auto length = static_cast<int32_t>(std::strlen(caption));
  const int32_t shift = pressed != 0 ? 1 : 0;
  // strlen counts bytes, at 8 pixels each: 4 bytes in a button 48 wide start at (48 - 32) / 2 = 8,
  // or 9 when pressed. A left-aligned caption stays at 8 and moves only down.
  const int32_t dx = (state & BUTTON_CAPTION_LEFT) != 0
                         ? kCaptionLeftInset
                         : (rect.w - kCaptionCharWidth * length) / 2 + shift;
  const int32_t dy = (rect.h - kCaptionHeight) / 2 + shift;
  // The low byte is the released colour and the bits above it the pressed one: 0x1710 gives 16
  // released and 23 pressed.
  const auto colour = static_cast<int32_t>(pressed != 0 ? colours >> 8 : colours & 0xFF);
  gDrawContext.vSetTextColours(colour, kCaptionBackground, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(rect.x + dx, rect.y + dy);
  gDrawContext.vPrintChars(caption, length);
}

bool MToggleTextButton::bOnLeftButton(MEvent& event) {
  // This button latches: once pressed it refuses further clicks until other code clears
  // BUTTON_PRESSED.
  if ((state & BUTTON_PRESSED) != 0) return false;
  if (!bMayPress(*this, bShown(), event)) return false;
  return bTrackToggle(*this, event);
}

// --- MImageButton --------------------------------------------------------------------------

MImageButton::MImageButton() { state = BUTTON_SHOWN; }

MImageButton::MImageButton(uint32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                           int32_t normal, int32_t pressedNumber)
    : MButton(id & kIdBits, MRect(x, y, w, h)), normalPicture(normal), pressedPicture(pressedNumber) {
  state = BUTTON_SHOWN;
}

MImageButton& MImageButton::pCopyFrom(const MImageButton& other) {
  MComponent::pCopyFrom(other);
  state = other.state;
  normalPicture = other.normalPicture;
  pressedPicture = other.pressedPicture;
  extraWords[0] = other.extraWords[0];
  extraWords[1] = other.extraWords[1];
  return *this;
}

void MImageButton::vSetShown(bool shown) {
  if (shown) {
    state |= BUTTON_SHOWN;
  } else {
    state &= ~BUTTON_SHOWN;
  }
}

bool MImageButton::bOnLeftButton(MEvent& event) {
  if (!bMayPress(*this, bShown(), event)) return false;
  return MButton::bOnLeftButton(event);
}

void MImageButton::vDrawState(int32_t pressed) {
  // With either picture missing, neither state is drawn.
  if (!bShown() || normalPicture == kNoPicture || pressedPicture == kNoPicture) return;
  MHeldScreenUpdates hold;
  // Both pictures sit where the normal one is centred.
  const MPoint size = gWinFramePack.pEntrySize(normalPicture);
  gWinFramePack.iDrawEntry(pressed != 0 ? pressedPicture : normalPicture,
                           rect.x + (rect.w - size.x) / 2, rect.y + (rect.h - size.y) / 2,
                           RASTER_COPY, kPictureForeground, kPictureBackground);
}

// --- MRepeatButton -------------------------------------------------------------------------

bool MRepeatButton::bOnLeftButton(MEvent& event) {
  if (!bPointInRect(MPoint(event.x, event.y), rect)) return false;
  // Stricter than bMayPress: the parent must exist and carry CONTAINER_TOP. The commands below go
  // straight to it.
  MContainer* window = parent;
  if (window == nullptr || (window->flags & CONTAINER_TOP) == 0) return false;
  if (!bShown() || bControlCovered(*this)) return false;

  int32_t delay = kFirstRepeatDelay;
  repeatCount = 0;
  // The first command answers the press the desktop saw, even when the release is
  // already queued behind it.
  MPointerRead read{MPoint(event.x, event.y), true};
  for (bool pressing = true;; pressing = false) {
    if (!pressing) read = pReadPointer();
    if (!read.left) break;
    event.x = read.point.x;
    event.y = read.point.y;
    if (!bPointInRect(read.point, rect)) {
      if ((state & BUTTON_PRESSED) != 0) {
        vShowState(*this, false);
        event.code = kNoCommand;
      }
      // Off the button the count starts again, so a handler that steps by it begins small once
      // more on return; delay keeps its short value, so the rhythm does not slow down.
      repeatCount = 0;
      vIdleWait();
      continue;
    }
    const int32_t noted = iTickCount();
    if ((state & BUTTON_PRESSED) == 0) vShowState(*this, true);
    event.type = EVENT_LEFT_CLICK;
    event.code = static_cast<int32_t>(idWord);
    event.tick = noted;
    window->vSendCommand(event);
    // The delay runs from the moment the command went out, so a slow handler does
    // not stretch the rhythm.
    for (;;) {
      if (!pReadPointer().left) break;
      if (iTicksSince(iTickCount(), noted) >= delay) break;
      vIdleWait();
    }
    delay = kLaterRepeatDelay;
    // Counted only after the command was sent, so a handler that reads repeatCount, as
    // MMoneyDialog does, sees 0 on the first. A very long press stays at 65535.
    repeatCount = std::min(repeatCount + 1, kMostRepeats);
  }
  if ((state & BUTTON_PRESSED) != 0) vShowState(*this, false);
  repeatCount = 0;
  // The commands have gone out already, so the event is blanked and carries none back to the
  // caller.
  event.type = EVENT_NONE;
  event.code = kNoCommand;
  return true;
}

// --- Toggles and latches -----------------------------------------------------------------

bool MToggleIconButton::bOnLeftButton(MEvent& event) {
  // BUTTON_PRESSED is not tested here, so a second click switches the button back.
  if (!bMayPress(*this, bShown(), event)) return false;
  return bTrackToggle(*this, event);
}

bool MListRowButton::bOnLeftButton(MEvent& event) {
  // A row already pressed gives false, so a click on it sets no command.
  if ((state & BUTTON_PRESSED) != 0) return false;
  if (!bMayPress(*this, bShown(), event)) return false;
  return bTrackToggle(*this, event);
}
