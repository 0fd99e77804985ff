// The family of requests to the imperial court (kinds 7 to 12). The court speaks
// through one of three court nobles, whom every request plays on the same person
// record; the envoy's house's court standing is both what it pays with and what
// decides.
#pragma once

#include <cstdint>
#include <string>

#include "diplomacy/diplomatic_event.h"
#include "people/house_list.h"

// The person record the court nobles are played on (position 742 of the persons).
constexpr int32_t kCourtNobleIndex = 742;

class MCourtRequest : public MDiplomacyEvent {
 public:
  // The counterpart is none at first; the noble is chosen and dressed here.
  MCourtRequest(int32_t kind, const MCommanderHandle& envoy);

  bool bCheck() override = 0;
  void vResolve() override {}

  // The court's scene, with the noble shown as the counterpart.
  void vOpenScene();
  // The noble speaks, on the counterpart's side or (envoySide) the envoy's.
  void vShowText(const char* text, bool envoySide);
  // The court envoy term W, 0..48.
  int32_t iBaseChance() const;

  // --- What the requests share ---------------------------------------------------------
  bool bEnvoyIsHuman() const;
  // A refused check: the warning goes to a human envoy's house only.
  bool bRefuse(const char* text) const;
  bool bRefuse(uint16_t message) const;
  // The envoy (true) or the chosen daimyo speaks, under the presence rule.
  void vSay(bool envoySpeaks, const char* text);
  // The noble speaks on his own side, to a human envoy's house only.
  void vNobleSays(const char* text);
  // A timed information message after the scene, under the presence rule.
  void vReport(const char* text, bool anyEnvoy = false) const;
  // The envoy's merit, unless he is a daimyo.
  void vGainMerit(int32_t n);

  // The requests that need a high rank (mediation, subjugation, enemy of the court):
  // the check, the chosen daimyo, and the exchange up to the kind's last lines.
  // The kind is the diplomacy kind (9, 10 or 11).
  bool bCheckHighRequest();
  // The houses a player may choose among.
  void vSelectTargetCandidates(MHouseList& list) const;
  // The chosen house's head becomes the counterpart; false when there is none.
  bool bChooseTarget();
  // The scene opens and the daimyo is chosen; without one the scene closes again.
  bool bOpenOnChosenTarget();
  // True when the envoy's daimyo holds a rank above the grade; else the noble says
  // the rank is too low.
  bool bDaimyoRankAbove(int32_t needed);
  // The envoy's plea and the court's answer; on agreement the scene turns to the
  // daimyo's hall and the first lines there are spoken.
  bool bExchange(int32_t agreement);

  MCommanderHandle courtNoble;
};

// The grade of the first court rank the person holds; 0 without one.
int32_t iCourtRankGrade(const MCommanderHandle& person);
// A text whose one "%s" stands for a name: that mark is filled with the name and
// every other conversion mark prints as it stands.
std::string sFillName(const char* text, const char* name);

class MCourtOffering : public MCourtRequest {
 public:
  explicit MCourtOffering(const MCommanderHandle& envoy) : MCourtRequest(DIPLOMACY_OFFERING, envoy) {}
  bool bCheck() override;
  void vResolve() override;
  // The offering's sum: a fresh draw with the head's rank, the gift and W.
  int32_t iOfferingSum() const;

  int32_t goldOffered = 0;
  MTreasureHandle treasureOffered;
};

// Made with the offering's kind, so that its scene carries the offering's name.
class MCourtTitleRequest : public MCourtRequest {
 public:
  explicit MCourtTitleRequest(const MCommanderHandle& envoy) : MCourtRequest(DIPLOMACY_OFFERING, envoy) {}
  bool bCheck() override;
  void vResolve() override;
  // The rank the court grants, or none.
  MCourtRankHandle pChooseRank() const;
  // The chance of a first rank of the grade.
  int32_t iRankChance(int32_t grade) const;

  MCourtRankHandle requestedRank;
};

class MMediationRequest : public MCourtRequest {
 public:
  explicit MMediationRequest(const MCommanderHandle& envoy) : MCourtRequest(DIPLOMACY_MEDIATION, envoy) {}
  bool bCheck() override { return bCheckHighRequest(); }
  void vResolve() override;
  // The court's agreement value in percent (0..88); a daimyo of too low a rank is
  // told so.
  int32_t bCourtAgrees();
};

class MSubjugationRequest : public MCourtRequest {
 public:
  explicit MSubjugationRequest(const MCommanderHandle& envoy) : MCourtRequest(DIPLOMACY_SUBJUGATION, envoy) {}
  bool bCheck() override { return bCheckHighRequest(); }
  void vResolve() override;
  int32_t bCourtAgrees();
};

class MCourtEnemyRequest : public MCourtRequest {
 public:
  explicit MCourtEnemyRequest(const MCommanderHandle& envoy) : MCourtRequest(DIPLOMACY_COURT_ENEMY, envoy) {}
  bool bCheck() override { return bCheckHighRequest(); }
  void vResolve() override;
  int32_t bCourtAgrees();
};

class MCourtPardonRequest : public MCourtRequest {
 public:
  explicit MCourtPardonRequest(const MCommanderHandle& envoy) : MCourtRequest(DIPLOMACY_PARDON, envoy) {}
  bool bCheck() override;
  void vResolve() override;
  // W + standing - 190, 0..58.
  int32_t iPardonChance() const;
};
