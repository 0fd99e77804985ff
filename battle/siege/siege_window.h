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
#include <functional>
#include <initializer_list>
#include <memory>

#include "battle/siege/siege.h"
#include "people/commander_list.h"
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

  // --- The actions on the window (siege_actions.cpp) -------------------------------------------
  // The same actions serve the player and the computer; "by player" decides only who
  // chooses the kind of action. Each attack answers true when it was carried out.

  // The kinds offered against a target class (0 the keep or a wall section, 1 a zone,
  // 2 a gate) whose post is given, in the order of ESiegeAction, with cancel last
  // when there is a choice; their pictures beside. Answers how many.
  int32_t iActionMenu(int32_t targetClass, int32_t* kinds, int32_t* pictures, const MSiegePostHandle& post) const;
  // Moves the piece to the point unless a standing gate lies between; a piece on a
  // wall section stays there (and counts as moved) unless it may go from anywhere.
  bool bMovePieceToward(const MPoint& point, const MSiegePieceHandle& piece, bool fromAnywhere);
  bool bMoveToFreeCell(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece, bool fromAnywhere);
  // Resolves a player's drop of a piece; 1 when an action took place. A failed attack
  // on a gate, the keep or a wall section puts the piece back where it was.
  int32_t iClickAction(const MPoint& drop, const MSiegePieceHandle& piece);
  bool bAttackKeep(const MSiegeKeepHandle& keep, const MSiegePieceHandle& piece, bool byPlayer, bool strikeOnly);
  bool bAttackZone(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece, bool byPlayer);
  bool bAttackGate(const MSiegeGateHandle& gate, const MSiegePieceHandle& piece, bool fromInside, bool byPlayer,
                   bool throughTunnel);
  bool bAttackWall(const MSiegeWallHandle& wall, const MSiegePieceHandle& piece, bool byPlayer);
  // The ruse against the post, with its sound and texts; true when it worked.
  bool bPieceOutwitRoll(const MSiegePieceHandle& piece, const MSiegePostHandle& post);
  // The attempt to set a target of this value burning, with its texts.
  bool bPieceAttackRoll(const MSiegePieceHandle& piece, int32_t targetValue);

  // Resolves the drop of a post's figure; true when an interception took place.
  bool bDefenderClick(const MPoint& drop, const MSiegePostHandle& post);
  // The post strikes the piece, when the piece stands within its reach.
  bool bInterceptWithPost(const MSiegePieceHandle& piece, const MSiegePostHandle& post);
  // The post strikes the piece standing on the wall section.
  bool bInterceptStrike(const MSiegeWallHandle& wall, const MSiegePostHandle& post);

  // The ending of every action: a post with nobody left is emptied, and a piece
  // with nobody left leaves the map; what changed is redrawn.
  void vAfterAction(const MSiegePieceHandle& piece, const MSiegePostHandle& post);
  // The piece hands its troops back; a unit's leader takes every piece of his unit
  // off the map with him.
  void vPieceLeaves(const MSiegePieceHandle& piece);
  // Redraws the place where the piece stands, without the pieces' layer.
  void vClearPieceArea(const MSiegePieceHandle& piece, bool highlight);
  // An information message and the buttons waited up; nothing while nobody watches.
  void vAnnounce(const char* text, int32_t sound);

  // --- Cannon fire (siege_cannon.cpp) -------------------------------------------------------
  void vMarkCannonTargets();
  void vClearCannonTargets();
  // The player's cannon shot at the pointer; 1 for a shot, 0 when nothing was aimed
  // at.
  int32_t iHumanCannonShot();
  // Each answers true when the shot hit something.
  bool bCannonAtKeep();
  bool bCannonAtWall(const MSiegeWallHandle& wall);
  bool bCannonAtGate(const MSiegeGateHandle& gate);
  // The shot of the acting commander flying to the point.
  void vCannonShot(const MPoint& target);

  // --- Winning over and negotiating (siege_actions.cpp) -------------------------------------
  // The player wins a post commander over; true when that ends the siege.
  bool bPlayerSubvert();
  // The player's choices: the commander who tries, among the candidates, and the
  // post commander he tries, on the map. The none commander when he gives up.
  MCommanderHandle bPickSubverter(MCommanderList& candidates);
  MCommanderHandle bPickSubverted();
  // The negotiator the player chooses; the none commander when there is none or he
  // gives up.
  MCommanderHandle bPickNegotiator();
  // The chosen negotiator offers the castle terms; true when it opens its gates.
  bool bPlayerNegotiate();

  // --- Effects (siege_effects.cpp): nothing while nobody watches ----------------------------
  // Every effect draws inside the window only, over the screen it keeps and puts
  // back. Points are the top-left corners of 40 x 40 areas.
  void vPlayEffect(int32_t basePicture, const MPoint& at, bool lower);
  void vStrikeEffect(const MPoint& at, bool lower, int32_t sound);
  void vTunnelEffect(const MPoint& at);
  void vDamageAttemptEffect(const MSiegePieceHandle& piece, const MPoint& at, bool atKeep);
  void vSwordEffect(const MPoint& bottom);
  void vGunVolley(const MPoint& source, const MPoint& target);
  void vArrowVolley(const MPoint& source, const MPoint& target, bool fire);
  // A shot from source at target: the guns' volley for a side with guns, the
  // arrows' otherwise (burning when fire).
  void vVolley(const MPoint& source, const MPoint& target, bool guns, bool fire);
  void vMuzzleFlash(const MSiegePieceHandle& piece);
  void vCannonballFlight(const MPoint& source, const MPoint& target);

  // --- The person's phases (siege_turns.cpp) -------------------------------------------------
  // Each runs the window modally in its role and answers the run's result; a side
  // handed to the computer meanwhile leaves the repeat flag raised for the loop.
  int32_t iHumanDeployment(bool first);
  int32_t iHumanCannon();
  int32_t iHumanAttack(bool first);
  int32_t iHumanIntercept(bool first);
  // The computer's flash of a piece's place and of a post before it acts.
  void vFlashPiece(const MSiegePieceHandle& piece);
  void vFlashPost(const MSiegePostHandle& post);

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
  // Every layer but the named ones, a redraw of the part, then the piece panel.
  void vPartialRedraw(std::initializer_list<int32_t> skipped, const MRect& part);
  void vAllLayers();
  // The animation step of the idle routine.
  void vAnimate();
  // The help context of the role.
  void vSetRoleHelp() const;
  // Effects show only while a player watches the window.
  bool bEffectsShown() const;
  // A person's phase: the role's buttons, input on, the modal run, and the repeat
  // flag kept raised only for a side the computer now plays.
  int32_t iRunPersonPhase(int32_t phaseRole, bool defenderSide);
  // The hits of a cannon shot.
  void vCannonHitKeep();
  void vCannonHitPost(const MSiegePostHandle& post);
  void vCannonHitGate(const MSiegeGateHandle& gate);
  void vCannonHitPiece(const MSiegePieceHandle& piece);
  // Whatever stands at the landing point of a missed shot is hit: for each kind
  // allowed, in the order zone, piece, wall section, gate. True when one was.
  bool bCannonHitAt(const MPoint& landing, bool zones, bool gates);
  // The kind of action: the strike only when asked or when there is no choice, else
  // the player's choice on the picture menu or the computer's rule.
  int32_t iChooseAction(int32_t targetClass, const MSiegePostHandle& post, bool byPlayer, bool strikeOnly,
                        const std::function<int32_t()>& rule);

  bool buttonsAdded = false;
  // Set while the window opens, so that the framework's own layout inside the
  // opening leaves the buttons as the role set them.
  bool opening = false;
  std::unique_ptr<uint8_t[]> savedPanel;
};

extern MSiegeWindow gSiegeWindow;

// The piece that acts for the commander in a talk (negotiator, else winning over):
// his piece carrying that ability, else the piece he leads in person.
MSiegePieceHandle pTalkingPiece(const MCommanderHandle& commander, bool negotiator);

// The point of step i of n on the arc of height h from the source to the target.
MPoint pArcPoint(const MPoint& source, const MPoint& target, int32_t i, int32_t n, int32_t h);

// The siege, garrison and sortie windows closed and back at their start-up state.
void vResetSiegeWindowsForTest();
