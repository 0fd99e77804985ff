// The siege window: the besieged castle's siege map with its keep, zones, gates,
// wall sections, posts, spots and pieces, three information panels and six action
// buttons. It is the only way a player plays a siege: each of his phases gives the
// window a role and runs it modally, and the command handler turns the buttons and
// the clicks and drags on the map into the siege's actions, ending the run with the
// phase's result. When nobody watches, the same window is a small progress panel
// that only shows how the siege stands.
//
// Positions on the map are pixels of the siege map picture, which fills the window
// from its top-left corner, so they are the window's own coordinates.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "battle/siege/siege.h"
#include "platform/geometry.h"
#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kSiegeWindowId = 74;
constexpr int32_t kSiegeWindowWidth = 768;
constexpr int32_t kSiegeWindowHeight = 512;
// The progress panel shown when no player takes part.
constexpr int32_t kSiegePanelWidth = 240;
constexpr int32_t kSiegePanelHeight = 112;

// What the window is for while a phase runs.
enum ESiegeRole : int32_t {
  ROLE_DEPLOY = 0,     // the defender places the garrison
  ROLE_CANNON = 1,     // the attacker fires cannon
  ROLE_ATTACK = 2,     // the attacker moves and acts
  ROLE_INTERCEPT = 3,  // the defender intercepts
  ROLE_PICK_POST = 4,  // the attacker picks a post commander on the map
  ROLE_BUSY = 5,       // a command is being handled; further commands are ignored
};

// The action buttons.
enum ESiegeCommand : int32_t {
  SIEGE_END_PHASE = 225,       // ends the attack or the interception
  SIEGE_RETREAT = 226,         // the attacker retreats, the defender surrenders
  SIEGE_DELEGATE = 227,        // hands the side to the computer
  SIEGE_WIN_OVER = 228,        // wins a post commander over
  SIEGE_NEGOTIATE = 229,       // negotiates the castle's opening
  SIEGE_END_DEPLOYMENT = 230,  // ends the deployment (role 0) or the cannon fire (role 1)
};
constexpr int32_t kSiegeFirstCommand = SIEGE_END_PHASE;
constexpr int32_t kSiegeButtonCount = 6;

// The drawing layers, in the order the window paints them.
enum ESiegeLayer : int32_t {
  LAYER_BACKGROUND = 0,
  LAYER_KEEP = 1,
  LAYER_ZONES = 2,
  LAYER_SPOTS = 3,
  LAYER_ENTRANCES = 4,
  LAYER_PIECES = 5,
  LAYER_TOP_PANEL = 6,
  LAYER_PIECE_PANEL = 7,
};
constexpr int32_t kSiegeLayerCount = 8;

// The end test's answers.
constexpr int32_t kSiegeAttackerWins = 0;
constexpr int32_t kSiegeDefenderWins = 1;
constexpr int32_t kSiegeGoesOn = -1;

// The panels, in window coordinates.
inline MRect rcSiegePiecePanel() { return MRect(440, 8, 152, 104); }
inline MRect rcSiegeTopPanel() { return MRect(616, 8, 136, 88); }

class MSiegeWindow : public MWindow {
 public:
  MSiegeWindow() = default;
  ~MSiegeWindow() override = default;

  // Made once at start-up: 768 x 512 centred, no frame, and the six buttons.
  void vInit();
  void vDestroy() override;

  // --- One siege ----------------------------------------------------------------------------
  // Every layer on, the pointer followed (not when nobody watches), the animation
  // from its first frame and nothing hovered.
  void vResetBattle();
  // The full window with its buttons, or the bordered progress panel without them;
  // kept on the screen. Run also by every opening, which places the window anew.
  void vLayout() override;
  // Keeps the screen under the progress panel's place, which the panel's drawing
  // puts back under its veil.
  void vDrawProgressPanel();
  // The buttons of the current role (with a player involved), then shown or redrawn.
  void vOpen() override;
  // Takes the buttons off and lets go of the saved screen.
  void vClose() override;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  bool bInputEnabled() const { return inputActive != 0; }
  void vEnableInput() { inputActive = 1; }
  void vDisableInput() { inputActive = 0; }
  // Whether the idle step follows the pointer. While the window is shown, dragging
  // any window by its title bar switches it off and on again.
  void vSetSelecting(int32_t value) { hoverTracking = value; }
  void vSetRole(int32_t value) { role = value; }
  int32_t iRole() const { return role; }

  // --- Commands and the idle step --------------------------------------------------------------
  // Only clicks count, only while input is active and the window is not busy, and
  // never for a side the computer plays.
  int32_t iOnCommand(MEvent& event) override;
  int32_t iOnIdle(MEvent& event) override;
  // After an action: 0 the attacker has won, 1 the defender, -1 the siege goes on.
  int32_t iEndTest();

  // --- Hit tests ---------------------------------------------------------------------------------
  // The post of the keep, else of the zone, else of the present wall section at the
  // point.
  MSiegePostHandle pPostAtPoint(const MPoint& p) const;
  // The piece standing on the spot, else the corner cell, else the present wall
  // section at the point.
  MSiegePieceHandle pTargetAtPoint(const MPoint& p) const;

  // --- Dragging ----------------------------------------------------------------------------------
  // A 40 x 40 image of the picture follows the pointer, from the figure's position
  // at the offset it had from the start point, while the left button is held;
  // answers the pointer's position at the release. Without memory for the image
  // only the pointer moves.
  MPoint bDragPiece(const MPoint& start, const MPoint& position, int32_t picture);
  // The player moves the piece: where it may go and what it may attack are marked
  // meanwhile; answers the drop point.
  MPoint pPlayerMovePiece(const MSiegePieceHandle& piece, const MPoint& start);
  // The player moves the post's figure: the pieces it could strike are marked
  // meanwhile; answers the drop point, (0, 0) for a post that mans nothing.
  MPoint pDragPost(const MSiegePostHandle& post, const MPoint& start);

  // --- Drawing (siege_window_draw.cpp) --------------------------------------------------------------
  int32_t iDrawSelf() override;
  void vDrawKeep();
  void vDrawZone(const MSiegeZoneHandle& zone);
  void vDrawZoneWalls(const MSiegeZoneHandle& zone);
  // Nothing for a section absent at this castle's scale, not even a piece on it.
  void vDrawWall(const MSiegeWallHandle& wall);
  void vDrawGate(const MSiegeGateHandle& gate);
  void vDrawCornerCellMark(const MSiegeZoneHandle& zone, int32_t cell);
  // The animated marker of each zone whose inner neighbour's gate is broken.
  void vDrawEntranceMarks();
  // Marks at an element's position, or 10 pixels lower (gates, wall sections and
  // pieces on them).
  void vDrawTargetMark(int32_t x, int32_t y, bool atPosition);
  void vDrawMark(int32_t x, int32_t y, bool atPosition);
  void vDrawDamageMarker(int32_t x, int32_t y);

  // Partial redraws: only the element's rectangle with the layers that can change
  // there, then the piece panel. Nothing when no player is involved.
  void vDrawKeepMark(bool highlight);
  void vDrawZoneMark(const MSiegeZoneHandle& zone, bool highlight);
  void vDrawWallMark(const MSiegeWallHandle& wall, bool highlight);
  void vDrawGateArea(const MSiegeGateHandle& gate);
  // Only where a zone has a corner cell or a present wall section at the point.
  void vDrawZoneAtPoint(const MPoint& p);
  void vDrawPiece(const MSiegePieceHandle& piece, bool selected);
  void vDrawSpot(const MSiegeSpotHandle& spot);
  void vRedrawAll();
  void vRedrawPiecePanel();
  void vRedrawTopPanel();
  // The keep, zone or wall section that the post mans, with its post highlighted or
  // not.
  void vDrawPost(const MSiegePostHandle& post, bool highlight);

  void vDrawTopPanel();
  void vDrawPiecePanel();
  void vDrawSmallPanel();
  // The idle step: the animation, and the element under the pointer shown in the
  // piece panel (redrawn only when that element changes). Answers the hovered piece.
  MSiegePieceHandle pPieceUnderPointer();

  // --- The actions on the window (siege_window_pending.cpp until they land) --------------------
  // Resolves a player's drop of a piece; 1 when an action took place.
  int32_t iClickAction(const MPoint& drop, const MSiegePieceHandle& piece);
  // Resolves the drop of a post's figure; true when an interception took place.
  bool bDefenderClick(const MPoint& drop, const MSiegePostHandle& post);
  // The player's cannon shot at the pointer; 1 for a shot, 0 when nothing was aimed
  // at.
  int32_t iHumanCannonShot();
  void vMarkCannonTargets();
  void vClearCannonTargets();
  // The player wins a post commander over; true when that ends the siege.
  bool bPlayerSubvert();
  // The negotiator the player chooses; the none commander when there is none or he
  // gives up.
  MCommanderHandle bPickNegotiator();
  // Redraws the place where the piece stands, without the pieces' layer.
  void vClearPieceArea(const MSiegePieceHandle& piece, bool highlight);

  // --- State (public for the phases that drive the window and for tests) ------------------------
  MIconButton buttons[kSiegeButtonCount];
  int32_t layers[kSiegeLayerCount] = {1, 1, 1, 1, 1, 1, 1, 1};
  int32_t hoverTracking = 0;
  int32_t animationTick = 0;
  int32_t animationFrame = 0;
  MSiegePieceHandle hoveredPiece;
  MSiegeKeepHandle hoveredKeep;
  MSiegeGateHandle hoveredGate;
  MSiegePostHandle hoveredPost;
  int32_t inputActive = 0;
  int32_t role = ROLE_DEPLOY;

  // The screen under the progress panel, owned by the window from the panel's
  // saving until the window closes; none otherwise.
  const uint8_t* pSavedPanel() const { return savedPanel.get(); }

  void vResetForTest();

 private:
  MIconButton& rButton(int32_t command) { return buttons[command - kSiegeFirstCommand]; }
  void vShowRoleButtons();
  void vAddButtons();
  void vRemoveButtons();
  // The command handler of each role.
  void vOnDeployCommand(const MEvent& event);
  void vOnCannonCommand(const MEvent& event);
  void vOnAttackCommand(const MEvent& event);
  void vOnInterceptCommand(const MEvent& event);
  void vOnPickPostCommand(const MEvent& event);
  // Ends the modal run with the result (kNoModalResult: the phase ends with none).
  static void vDone(int32_t result);
  // Every layer but the named ones, a redraw of the part, then the piece panel.
  void vPartialRedraw(std::initializer_list<int32_t> skipped, const MRect& part);
  void vAllLayers();
  // The animation step of the idle routine.
  void vAnimate();
  // The help context of the role.
  void vSetRoleHelp() const;

  bool buttonsAdded = false;
  // Set while the window opens, so that the framework's own layout inside the
  // opening leaves the buttons as the role set them.
  bool opening = false;
  std::unique_ptr<uint8_t[]> savedPanel;
};

extern MSiegeWindow gSiegeWindow;

// The siege and garrison windows closed and back at their start-up state.
void vResetSiegeWindowsForTest();
