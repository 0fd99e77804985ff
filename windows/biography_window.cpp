/*
 * Prints two lines of a person's history. vRefreshCommanderSideCard stores the person and picks
 * the page kind from his record number and standing; vPageLines turns that kind into a message
 * number, fills the message's slots and takes the message after it as the second line. iDrawSelf
 * builds both lines anew at each drawing. vBiographyFollows turns an open window to the person
 * last shown elsewhere and never opens a closed one.
 */
#include "windows/biography_window.h"

#include <cstring>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/message.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "ui/help_context.h"

MBiographyWindow gBiographyWindow;

namespace {

constexpr uint32_t kBiographyStyle = 0x1111;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kOkPicture = 151;
constexpr int32_t kHelpContext = 5070;
constexpr int32_t kCloseCommand = 175;
constexpr int32_t kLineStep = 20;
// A wrapped second line is cut into lines of this many bytes.
constexpr int32_t kWrapWidth = 36;

EBiographyPage iPageKindOf(const MCommanderHandle& person) {
  const int32_t n = person->iNumber();
  if (n >= 1 && n <= 700) return BIOGRAPHY_HISTORICAL;
  if (n >= 701 && n <= 716) return BIOGRAPHY_LATER;
  if (n >= 717 && n <= 732) return person->bIsPrincess() ? BIOGRAPHY_PRINCESS : BIOGRAPHY_CHILD;
  if (n >= 733 && n <= 742) {
    if (person->bIsPeasant()) return BIOGRAPHY_PEASANT;
    if (person->bIsIkko()) return BIOGRAPHY_IKKO;
  }
  // Numbers outside 1..742 end here, and so does anyone in 733..742 who is neither a peasant nor
  // an Ikko leader.
  return BIOGRAPHY_NONE;
}

// The castle on the cell where the person's unit stands, or none.
MCastleHandle pCastleAtUnit(const MCommanderHandle& person) {
  const MUnitHandle unit = person->pUnit();
  if (unit.bIsNone()) return MCastleHandle();
  return gHexMap.pCastleAt(unit->ptPosition());
}

// Runs message n with the persons, the castle and the number in their first slots.
const char* sPageMessage(uint16_t n, const MMessageCommander (&persons)[3], const MCastleHandle& castle,
                         uint16_t number) {
  MMessageCommander commanders[messageformat::kCommanderSlots] = {persons[0], persons[1], persons[2]};
  MMessageCastle castles[messageformat::kCastleSlots] = {MMessageCastle(castle)};
  const uint16_t numbers[messageformat::kNumberSlots] = {number};
  return sMessageText(n, commanders, castles, nullptr, nullptr, numbers);
}

uint16_t iBirthYearArgument(const MCommanderHandle& person) {
  const int32_t year = person->iBirthYear();
  // A year that doesn't fit the message's 16-bit number slot becomes 0 instead of being cut short.
  return year > 0 && year <= 0xFFFF ? static_cast<uint16_t>(year) : 0;
}

}  // namespace

void MBiographyWindow::vCreate() {
  MWindow::vCreate(0, 32, 336, 168, 0, kBiographyStyle, SJ("武将列伝"), kBiographyWindowId);
  if (okButton) {
    okButton->picture = kOkPicture;
    okButton->rect = MRect(144, 136, 48, 24);
  }
  person = MCommanderHandle();
  pageKind = BIOGRAPHY_NONE;
}

void MBiographyWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

void MBiographyWindow::vRefreshCommanderSideCard(const MCommanderHandle& given) {
  if (!given.bIsNone()) person = given;
  // Worked out again even when the person is kept, since the kind depends on his present standing
  // as well as on his number.
  pageKind = person.bIsNone() ? BIOGRAPHY_NONE : iPageKindOf(person);
}

void MBiographyWindow::vPageLines(char (&first)[256], char (&second)[512]) const {
  first[0] = '\0';
  second[0] = '\0';
  if (person.bIsNone()) return;
  const int32_t n = person->iNumber();
  bool wrapped = true;
  uint16_t firstMessage = 0;
  MMessageCommander persons[3] = {person, MMessageCommander(), MMessageCommander()};
  MCastleHandle castle;
  uint16_t number = 0;
  switch (pageKind) {
    case BIOGRAPHY_HISTORICAL: {
      const int32_t k = n - 1;
      // Persons come in blocks of 50, the blocks 500 apart, with two messages each. Number 123
      // gives k = 122, block 2, place 22: 2 * (1000 + 1000 + 22) = 4044, and 4045 for the second
      // line.
      firstMessage = static_cast<uint16_t>(2 * (1000 + 500 * (k / 50) + k % 50));
      wrapped = false;
      break;
    }
    case BIOGRAPHY_LATER:
      firstMessage = static_cast<uint16_t>(29000 + 2 * (n - 701));
      wrapped = false;
      break;
    case BIOGRAPHY_PRINCESS: {
      const MCommanderHandle husband = person->pSpouse();
      // The husband's slot is filled either way, but an unmarried princess gets the message pair
      // 29033 and 29034 instead of 29039 and 29040.
      firstMessage = husband.bIsNone() ? 29033 : 29039;
      persons[1] = person->pFather();
      persons[2] = husband;
      number = iBirthYearArgument(person);
      break;
    }
    case BIOGRAPHY_CHILD:
      firstMessage = 29036;
      persons[1] = person->pFather();
      number = iBirthYearArgument(person);
      break;
    case BIOGRAPHY_PEASANT:
      castle = pCastleAtUnit(person);
      // A castle without a lord is treated like no castle at all; the none test comes first, so
      // the lord is asked only of a real castle.
      firstMessage = castle.bIsNone() || castle->pLord().bIsNone() ? 29043 : 29041;
      break;
    case BIOGRAPHY_IKKO:
      castle = pCastleAtUnit(person);
      firstMessage = castle.bIsNone() ? 29048 : 29046;
      persons[1] = person->pLord();
      break;
    default:
      return;
  }
  // The engine's buffer is the next message's too: each line is copied out first.
  iFormatText(first, "%s", sPageMessage(firstMessage, persons, castle, number));
  const char* next = sPageMessage(static_cast<uint16_t>(firstMessage + 1), persons, castle, number);
  if (wrapped) {
    // The width counts bytes, so a line holds 18 double-byte characters. The historical and later
    // pages skip this and are copied as they stand.
    iWrapMessageText(next, second, kWrapWidth, sizeof second);
  } else {
    iFormatText(second, "%s", next);
  }
}

void MBiographyWindow::vOpen() {
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MBiographyWindow::vClose() {
  if (bShown()) MWindow::vClose();
}

bool MBiographyWindow::bOnRightButton(MEvent& event) {
  const bool close = MWindow::bOnRightButton(event);
  if (close && bIsTopWindow()) vClose();
  // Waits for the release whether or not the window closed, so that the same press isn't taken up
  // again by what lies beneath.
  vWaitButtonsUp();
  return false;
}

int32_t MBiographyWindow::iOnCommand(MEvent& event) {
  if (event.type == EVENT_LEFT_CLICK && (event.code == kCloseCommand || event.code == WINDOW_COMMAND_OK)) vClose();
  return 0;
}

int32_t MBiographyWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  char first[256];
  char second[512];
  vPageLines(first, second);
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  vPrintAt(first, 24, 28, kLineStep);
  vPrintAt(second, 24, 52, kLineStep);
  iSetHelpContext(kHelpContext);
  return 0;
}

void vBiographyFollows(const MCommanderHandle& person) {
  if (!gBiographyWindow.bShown()) return;
  // The none test guards the number: a none person neither closes the window nor changes its page.
  if (!person.bIsNone() && person->iNumber() >= kFirstPersonWithoutBiography) {
    gBiographyWindow.vClose();
    return;
  }
  if (person.bIsNone()) return;
  // The person must be set before vOpen, which for a window already shown just redraws it.
  gBiographyWindow.vRefreshCommanderSideCard(person);
  gBiographyWindow.vOpen();
}

void vResetBiographyWindowForTest() {
  // Destroyed first, which also closes it, so the person is cleared only once the window is off
  // the screen.
  gBiographyWindow.vDestroy();
  gBiographyWindow.vResetForTest();
}
