/*
 * Draws a commander's card and puts it in a window with the commands that can be given about him.
 * vSetCommander stores the person and chooses the short or full form, and must come before vOpen,
 * which reads the person to choose the height and place the controls. Clicks arrive in iOnCommand
 * and go on to one method for each larger command, which checks its own conditions before handing
 * over to another window or dialog. Most of those conditions compare the person's house with the
 * world's current house. The card drawing stands apart from the window, so the confirm dialog uses
 * it too.
 */
#include "windows/commander_info_window.h"

#include "battle/field/battle_manager.h"
#include "diplomacy/marriage_dialog.h"
#include "diplomacy/reward_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/image_pack.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "windows/biography_window.h"
#include "windows/commander_list_window.h"
#include "windows/court_rank_list_window.h"
#include "windows/skill_info_window.h"
#include "windows/treasure_list_window.h"
#include "windows/unit_detail_window.h"
#include "world/court_rank.h"
#include "ui/help_context.h"
#include "world/post.h"
#include "world/world.h"

MCommanderInfoWindow gCommanderInfoWindow;

namespace {

constexpr uint32_t kInfoStyle = 0x1111;
constexpr int32_t kWidth = 256;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kTrainingInk = 18;
constexpr int32_t kOkPicture = 151;
constexpr int32_t kHelpContext = 5070;
constexpr int32_t kWarningSound = 3;
constexpr int32_t kButtonWidth = 48;
constexpr int32_t kButtonHeight = 24;
// The reward window runs with the menus of a modal screen of its kind.
constexpr uint32_t kRewardMenuWord = 64;
constexpr uint32_t kRewardMenuLock = 12;

// The nine command buttons: id, picture, place (y counted up from the bottom of the
// window, except the stop button's, which stands at a fixed height).
struct MButtonPlace {
  int32_t id;
  int32_t picture;
  int32_t x;
  int32_t y;
  bool fromBottom;
};
constexpr MButtonPlace kButtonPlaces[9] = {
    {COMMANDER_INFO_REWARD, 288, 32, 88, true},           {COMMANDER_INFO_MARRIAGE, 269, 80, 88, true},
    {COMMANDER_INFO_BANISH, 270, 128, 88, true},          {COMMANDER_INFO_ARMY, 169, 176, 88, true},
    {COMMANDER_INFO_COURT_RANKS, 225, 32, 64, true},      {COMMANDER_INFO_TREASURES, 165, 80, 64, true},
    {COMMANDER_INFO_PRINCESSES, 163, 128, 64, true},      {COMMANDER_INFO_BIOGRAPHY, 168, 176, 64, true},
    {COMMANDER_INFO_STOP_TRAINING, 229, 192, 296, false},
};

// The ten skills: the test, the name picture and the explanation, domestic row
// first (農業, 商業, 建設, 外交, 登用; 三段, 騎突, 焙烙, 騎鉄, 抜穴), in the order of
// their areas.
struct MSkill {
  bool (MCommander::*held)() const;
  int32_t picture;
  uint16_t message;
};
// One index k joins a skill's test, picture, message, area and command id, so a changed order here
// changes all of them. Entries 0..4 are the domestic row and 5..9 the battle row.
const MSkill kSkills[10] = {
    {&MCommander::bHasAgricultureSkill, 176, 27003}, {&MCommander::bHasCommerceSkill, 177, 27004},
    {&MCommander::bHasBuildingSkill, 181, 27005},    {&MCommander::bHasDiplomacySkill, 180, 27000},
    {&MCommander::bHasRecruitSkill, 179, 27001},     {&MCommander::bHasVolleySkill, 182, 27007},
    {&MCommander::bHasChargeSkill, 184, 27006},      {&MCommander::bHasFirePotSkill, 183, 27008},
    {&MCommander::bHasMountedGunSkill, 185, 27009},  {&MCommander::bHasTunnelSkill, 178, 27002},
};
constexpr int32_t kSkillRowY[2] = {136, 168};
constexpr int32_t kSkillHeldStrip = 292;
constexpr int32_t kSkillMissingStrip = 295;

// Five areas to a row. For k = 7 the column is 7 % 5 = 2, so x = 8 + 48 * 2 = 104, and the row is
// 7 / 5 = 1, so y = 168.
MRect rcSkillArea(int32_t k) {
  return MRect(8 + kButtonWidth * (k % 5), kSkillRowY[k / 5], kButtonWidth, kButtonHeight);
}

void vPrintAt(int32_t x, int32_t y, const char* format, const char* text) {
  gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintf(format, text);
}

void vPrintNumberAt(int32_t x, int32_t y, const char* format, int32_t n) {
  gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintf(format, n);
}

bool bHasSkill(const MCommanderHandle& person, int32_t k) {
  // The none test must come first, as it keeps the member call from being made through an empty
  // handle.
  return !person.bIsNone() && ((*person).*kSkills[k].held)();
}

}  // namespace

// --- The card ------------------------------------------------------------------------------------

void vDrawCommanderCard(const MCommanderHandle& person, ECommanderCardForm form) {
  const MCommander& p = *person;
  const MCastleHandle castle = p.pCastle();
  const bool retainer = p.bIsRetainer();
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  // In the confirm dialog a person who is not a retainer gets no castle name; the information
  // window prints it for everyone.
  if (form == ECommanderCardForm::INFO_WINDOW || retainer) vPrintAt(28, 28, "%s", castle->sDisplayName());
  vPrintAt(116, 28, "%s", p.sFullName());
  if (retainer) {
    vPrintNumberAt(96, 48, SJ("仕官%4d年"), p.iYearsServed());
  } else {
    vPrintAt(96, 48, "%s", SJ("仕官 ---年"));
  }
  vPrintNumberAt(96, 68, SJ("政治%4d"), p.iPolitics());
  vPrintNumberAt(96, 88, SJ("戦闘%4d"), p.iCombat());
  vPrintNumberAt(96, 108, SJ("智謀%4d"), p.iIntelligence());
  if (p.bIsDead()) {
    vPrintAt(184, 48, "%s", SJ("死亡"));
  } else {
    vPrintNumberAt(184, 48, SJ("%3d歳"), p.iAge());
  }
  // The test is wider than the one for merit and loyalty below: a daimyo who is not a retainer
  // shows his rank name here, but dashes there.
  vPrintAt(176, 68, "%s", p.bIsDaimyoOrRetainer() ? p.sRankName() : SJ("－－－"));
  if (retainer) {
    vPrintNumberAt(168, 88, SJ("勲功%4d"), p.iMerit());
    vPrintNumberAt(168, 108, SJ("忠誠%4d"), p.iLoyalty());
  } else {
    vPrintAt(168, 88, "%s", SJ("勲功 ---"));
    vPrintAt(168, 108, "%s", SJ("忠誠 ---"));
  }

  // The four aptitudes: the troop kind, then its letter.
  static const char* const kTroops[4] = {"足軽", "騎馬", "鉄砲", "水軍"};
  for (int32_t k = 0; k < 4; ++k) {
    char letter[3];
    // The aptitudes are properties 22 to 25, in the order of kTroops. Columns are 64 apart: for k
    // = 2 the troop name stands at 136 and its letter at 172.
    p.sPropertyText(22 + k, letter, sizeof letter);
    vPrintAt(8 + 64 * k, 200, "%s", SJ(kTroops[k]));
    vPrintAt(44 + 64 * k, 200, "%s", letter);
  }

  gWinFramePack.iDrawEntry(264, 36, 224, RASTER_COPY, kInk, kPaper);
  // Set anew after each picture, so the text that follows does not depend on the colours
  // iDrawEntry leaves behind.
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  // Rank number 1 is asked for only when he holds at least one; otherwise the none handle leads to
  // the dashes below.
  const MCourtRankHandle rank = p.iCourtRanksHeld() > 0 ? p.pCourtRankHeld(1) : MCourtRankHandle();
  if (!rank.bIsNone()) {
    char grade[9];
    rank->sColumnText(1, grade, sizeof grade);
    char line[64];
    iFormatText(line, "%s %s", grade, rank->sName());
    vPrintAt(60, 224, "%s", line);
  } else {
    vPrintAt(60, 224, "%s", SJ("－－位－ －－－－－－"));
  }
  gWinFramePack.iDrawEntry(265, 36, 248, RASTER_COPY, kInk, kPaper);
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  vPrintAt(60, 248, "%s", p.bHouseHoldsPost() ? p.pHousePost()->sName() : SJ("－－－－－"));
  if (p.bHasMovementTraining()) vPrintAt(160, 248, "%s", SJ("移動力増加"));

  vPrintAt(8, 272, "%s", SJ("職業"));
  const struct {
    bool held;
    const char* name;
    const char* none;
  } professions[5] = {
      {p.bIsNinja(), "忍者", "－－"}, {p.bIsTeaMaster(), "茶人", "－－"},     {p.bIsSwordmaster(), "剣豪", "－－"},
      {p.bIsMonk(), "僧侶", "－－"},  {p.bIsChristian(), "切支丹", "－－－"},
  };
  for (int32_t k = 0; k < 5; ++k) {
    vPrintAt(48 + 36 * k, 272, "%s", SJ(professions[k].held ? professions[k].name : professions[k].none));
  }

  // vOpen uses the same validity and training tests to choose the taller window, after ruling out
  // the short form. Change them together, or this line and the room for it no longer match.
  if (form == ECommanderCardForm::INFO_WINDOW && p.bIsValid() && p.bIsTraining()) {
    gDrawContext.vSetTextColours(kTrainingInk, kInk, RASTER_TRANSPARENT);
    vPrintAt(8, 300, SJ("現在《%s》修行中"), castle->sTrainingName());
  }

  if (!person.bIsNone()) p.bDrawPortrait(24, 48);

  for (int32_t k = 0; k < 10; ++k) {
    const MRect area = rcSkillArea(k);
    // The strip goes down first and the name is laid over it transparently. A missing skill keeps
    // its name and differs only in the strip.
    gWinFramePack.iDrawStrip(bHasSkill(person, k) ? kSkillHeldStrip : kSkillMissingStrip, area.x, area.y, area.w,
                             RASTER_COPY);
    gWinFramePack.iDrawEntry(kSkills[k].picture, area.x, area.y, RASTER_TRANSPARENT, kPaper, kInk);
  }
}

// --- The window ----------------------------------------------------------------------------------

MCommanderInfoWindow::MCommanderInfoWindow() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i].idWord = static_cast<uint32_t>(kButtonPlaces[i].id);
    buttons[i].picture = kButtonPlaces[i].picture;
  }
  for (int32_t k = 0; k < 10; ++k) {
    skillAreas[static_cast<size_t>(k)].idWord = static_cast<uint32_t>(COMMANDER_INFO_FIRST_DOMESTIC_SKILL + k);
    skillAreas[static_cast<size_t>(k)].rect = rcSkillArea(k);
  }
}

void MCommanderInfoWindow::vCreate() {
  MWindow::vCreate(0, 32, kWidth, kCommanderInfoHeight, 0, kInfoStyle, SJ("武将情報"), kCommanderInfoWindowId);
  if (okButton) okButton->picture = kOkPicture;
  person = MCommanderHandle();
  shortForm = 0;
  iCentreOnScreen(this);
}

void MCommanderInfoWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

MIconButton* MCommanderInfoWindow::pButton(int32_t id) {
  for (MIconButton& b : buttons) {
    if (static_cast<int32_t>(b.iCommandId()) == id) return &b;
  }
  return nullptr;
}

void MCommanderInfoWindow::vSetCommander(const MCommanderHandle& given, int32_t form) {
  // Cleared first, so a none handle leaves the window without a person, while the title and the
  // form stay as they were.
  person = MCommanderHandle();
  if (given.bIsNone()) return;
  person = given;
  // A ronin gets the short form whatever the caller asked for.
  shortForm = form != 0 || given->bIsRonin() ? 1 : 0;
  char title[64];
  iFormatText(title, SJ("武将情報 %s"), given->pHouse()->sName());
  vSetTitle(title);
}

// Decides which command buttons are shown: the person must belong to the house whose turn it is in
// gWorld, and no battle may be active.
bool MCommanderInfoWindow::bCommandsAllowed() const {
  const MHouseHandle house = person->pHouse();
  return !house.bIsNone() && house == gWorld.currentHouse && !gBattleManager.bIsActive();
}

// Stricter than bCommandsAllowed in asking for a retainer, but it does not look at battles; its
// callers test for those beforehand.
bool MCommanderInfoWindow::bIsRetainerOfCurrentHouse() const {
  return person->bIsRetainer() && !gWorld.currentHouse.bIsNone() && person->pHouse() == gWorld.currentHouse;
}

void MCommanderInfoWindow::vAddControls(int32_t height) {
  // Taking the old controls off first lets vOpen call this again for a new person without adding
  // any child twice.
  vRemoveControls();
  const bool allowed = bCommandsAllowed();
  for (size_t i = 0; i < buttons.size(); ++i) {
    const MButtonPlace& place = kButtonPlaces[i];
    MIconButton& b = buttons[i];
    // Places counted from the bottom move with the height. The upper row starts at height - 88 and
    // is 24 high, so it ends where the lower row begins, at height - 64. That row ends at height -
    // 40, which leaves 8 free above the OK button at height - 32.
    b.rect = MRect(place.x, place.fromBottom ? height - place.y : place.y, kButtonWidth, kButtonHeight);
    bool shown = true;
    switch (place.id) {
      case COMMANDER_INFO_REWARD:
      case COMMANDER_INFO_MARRIAGE:
      case COMMANDER_INFO_BANISH:
      case COMMANDER_INFO_ARMY:
        shown = allowed;
        break;
      case COMMANDER_INFO_STOP_TRAINING:
        // The height tells that the person is in training, since vOpen passes this value only for
        // that case.
        shown = allowed && height == kCommanderInfoTrainingHeight;
        break;
      // Court ranks, treasures, princesses and biography only show something, so their buttons
      // stay for people of other houses and during a battle.
      default:
        break;
    }
    b.vSetShown(shown);
    vAddChild(&b);
  }
  for (MHotArea& area : skillAreas) vAddChild(&area);
  if (okButton) okButton->rect = MRect((kWidth - kButtonWidth) / 2, height - 32, kButtonWidth, kButtonHeight);
  controlsAdded = true;
}

void MCommanderInfoWindow::vRemoveControls() {
  if (!controlsAdded) return;
  for (MIconButton& b : buttons) vRemoveChild(&b);
  for (MHotArea& area : skillAreas) vRemoveChild(&area);
  controlsAdded = false;
}

void MCommanderInfoWindow::vOpen() {
  int32_t height = kCommanderInfoHeight;
  // The short form wins over training, so a person in training shown in short form gets neither
  // the taller window nor the controls.
  if (shortForm != 0) {
    height = kCommanderInfoShortHeight;
  } else if (person->bIsValid() && person->bIsTraining()) {
    height = kCommanderInfoTrainingHeight;
  }
  if (bShown() && rect.h == height && rect.w == kWidth) {
    // The same size: the controls stay, but whether the commands are his to give
    // may have changed with the person.
    if (shortForm == 0) vAddControls(height);
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    // The window is closed before its size changes. Closing also takes off the old controls, so a
    // short form that follows a full one has no command buttons or skill areas left.
    if (bShown()) vClose();
    if (shortForm == 0) vAddControls(height);
    rect.w = kWidth;
    rect.h = height;
    MWindow::vOpen();
  }
  // Done on both paths, so the biography also follows when only the person has changed.
  vBiographyFollows(person);
}

void MCommanderInfoWindow::vClose() {
  if (bShown()) MWindow::vClose();
  vRemoveControls();
}

bool MCommanderInfoWindow::bOnRightButton(MEvent& event) {
  const bool close = MWindow::bOnRightButton(event);
  // The base class says whether the click asks for closing, and the window obeys only when it is
  // on top. It closes itself here, which is why the answer is false in every case.
  if (close && bIsTopWindow()) vClose();
  vWaitButtonsUp();
  return false;
}

int32_t MCommanderInfoWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  vDrawCommanderCard(person, ECommanderCardForm::INFO_WINDOW);
  iSetHelpContext(kHelpContext);
  return 0;
}

// --- Commands ------------------------------------------------------------------------------------

int32_t MCommanderInfoWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  const int32_t id = event.code;
  // The ten skill ids run without a gap from the first domestic one, so a range test replaces ten
  // cases. It has to stand before the switch, which ignores ids it does not list.
  if (id >= COMMANDER_INFO_FIRST_DOMESTIC_SKILL && id < COMMANDER_INFO_FIRST_DOMESTIC_SKILL + 10) {
    vExplainSkill(id);
    return 0;
  }
  switch (id) {
    case COMMANDER_INFO_BIOGRAPHY:
      vShowBiography();
      break;
    case COMMANDER_INFO_COURT_RANKS:
      // Zero from this call, as from the two like it below, means that there was nothing to list,
      // and a warning is given instead.
      if (vShowCommanderCourtRanks(person, 0, 0, 0, gEmptyText) == 0) {
        vWarningMessage(SJ("官位がありません"), kWarningSound);
      }
      break;
    case COMMANDER_INFO_TREASURES:
      if (vShowCommanderTreasures(person, 0, 0, 0, gEmptyText) == 0) {
        vWarningMessage(SJ("家宝がありません"), kWarningSound);
      }
      break;
    case COMMANDER_INFO_PRINCESSES:
      if (vShowHousePrincesses(person, 0, 0, 0, gEmptyText) == 0) vWarningMessage(SJ("姫がいません"), kWarningSound);
      break;
    case COMMANDER_INFO_ARMY:
      vShowArmy();
      break;
    case COMMANDER_INFO_REWARD:
      vRunReward();
      break;
    case COMMANDER_INFO_MARRIAGE:
      vRunMarriage();
      break;
    case COMMANDER_INFO_BANISH:
      vRunBanishment();
      break;
    case COMMANDER_INFO_STOP_TRAINING:
      vStopTraining();
      break;
    case WINDOW_COMMAND_OK:
      vClose();
      break;
    default:
      break;
  }
  return 0;
}

void MCommanderInfoWindow::vShowBiography() {
  // People numbered from kFirstPersonWithoutBiography upward have no biography, so the click does
  // nothing for them.
  if (person.bIsNone() || person->iNumber() >= kFirstPersonWithoutBiography) return;
  gBiographyWindow.vRefreshCommanderSideCard(person);
  gBiographyWindow.vOpen();
}

void MCommanderInfoWindow::vShowArmy() {
  const MHouseHandle house = person->pHouse();
  // An army is shown only for a player's house and from a castle of the current house; otherwise
  // the click passes without a word. The missing unit below gets a warning because there the
  // player is entitled to look.
  if (house.bIsNone() || !person->bHouseIsPlayerControlled() || !person->pCastle()->bOwnedBy(gWorld.currentHouse)) {
    return;
  }
  if (!person->bHasUnit()) {
    vWarningMessage(SJ("この武将はユニット化していません"), kWarningSound);
    return;
  }
  vShowArmyOfCommander(person->pUnit());
}

void MCommanderInfoWindow::vRunReward() {
  if (gBattleManager.bIsActive()) return;
  // Tested before the retainer check so that the player hears the reason. Others who are not
  // retainers of the current house are turned away silently.
  if (person->bIsDaimyo()) {
    vWarningMessage(SJ("大名には賞罰を行えません"), kWarningSound);
    return;
  }
  if (!bIsRetainerOfCurrentHouse()) return;
  if (gRewardWindow.bShown()) gRewardWindow.vClose();
  uint32_t menuWord = 0;
  uint32_t interaction = 0;
  // The menu state is saved here and restored at the end on both paths, also when the reward
  // window does not take the commander and no modal run takes place. A return added in between
  // would leave the reward menus in force.
  gWorld.vSaveMenuState(menuWord, interaction);
  gWorld.vRestoreMenuState(kRewardMenuWord, kRewardMenuLock);
  if (gRewardWindow.bSetCommander(person)) {
    gRewardWindow.vOpen();
    iRunModal();
    // The run may end with the window still open or already closed, so it is closed only if
    // needed.
    if (gRewardWindow.bShown()) gRewardWindow.vClose();
  }
  vResetModalState();
  gWorld.vRestoreMenuState(menuWord, interaction);
}

void MCommanderInfoWindow::vRunMarriage() {
  if (gBattleManager.bIsActive()) return;
  if (person->bIsDaimyo()) {
    vWarningMessage(SJ("大名は縁組できません"), kWarningSound);
    return;
  }
  if (!bIsRetainerOfCurrentHouse()) return;
  char text[128];
  // The order decides which reason is given: a woman who is also kin of the daimyo gets the first
  // message. Only someone who passes both tests reaches the marriage dialog.
  if (person->bIsFemale()) {
    iFormatText(text, SJ("%sは女性です"), person->sFullName());
    vWarningMessage(text, kWarningSound);
  } else if (person->bIsKinOfDaimyo()) {
    iFormatText(text, SJ("%sはすでに一門衆です"), person->sFullName());
    vWarningMessage(text, kWarningSound);
  } else {
    vRunMarriageDialog(gWorld.currentHouse, person);
  }
}

void MCommanderInfoWindow::vRunBanishment() {
  if (gBattleManager.bIsActive()) return;
  if (person->bIsDaimyo()) {
    vWarningMessage(SJ("大名は追放できません"), kWarningSound);
    return;
  }
  // The daimyo has been answered above; anyone else who is not a retainer of the current house
  // gets no message.
  if (bIsRetainerOfCurrentHouse()) vRunBanishDialog(gWorld.currentHouse, person);
}

void MCommanderInfoWindow::vStopTraining() {
  if (person.bIsNone() || !person->bIsTraining()) return;
  const MCastleHandle castle = person->pCastle();
  char question[128];
  // The training's name comes from the castle, so the castle is fetched and the question built
  // before anything is changed. A no leaves the person and the window as they are.
  iFormatText(question, SJ("%sの修行を中断します\nよろしいですか"), castle->sTrainingName());
  if (!bAskYesNo(question)) return;
  const MCommanderHandle shown = person;
  // The window is closed before the marks are cleared and opened again after the views are
  // refreshed. vOpen then works out the height anew, so the training line and the stop button go
  // once he no longer counts as in training.
  vClose();
  person->bClearTraining();
  // The acted mark goes along with the training, so he is not left marked as having acted.
  person->bClearActed();
  gWorld.vRefreshViews(MHouseHandle(), castle, shown, MUnitHandle());
  vOpen();
}

void MCommanderInfoWindow::vExplainSkill(int32_t id) {
  // The click that chose the skill must be released before the explanation opens, so that it is
  // not still held down there.
  vWaitButtonsUp();
  if (person.bIsNone()) return;
  // For the id seven above the first, k = 7: not domestic, place 7 % 5 = 2 in the battle row, and
  // message 27008 from kSkills[7]. The window gets the place within the row, while the message
  // uses the full index.
  const int32_t k = id - COMMANDER_INFO_FIRST_DOMESTIC_SKILL;
  const bool domestic = k < 5;
  gSkillInfoWindow.vSetSkill(person, k % 5, domestic);
  gSkillInfoWindow.vSetText(sMessageText(kSkills[k].message, nullptr, nullptr, nullptr, nullptr, nullptr));
  gSkillInfoWindow.vSetTitle(SJ(domestic ? "内政特技情報" : "戦闘特技情報"));
  gSkillInfoWindow.vOpen();
}

void vResetCommanderInfoWindowForTest() {
  gCommanderInfoWindow.vDestroy();
  // vDestroy keeps the person, so he is dropped here; the none handle returns early and leaves the
  // title and the form alone.
  gCommanderInfoWindow.vSetCommander(MCommanderHandle(), 0);
}
