// The family of approaches to a single person who leads a unit of his own (kinds
// 13 and 14): winning him over, or persuading his unit to disperse. The envoy may
// bring gold.
#pragma once

#include <cstdint>

#include "diplomacy/diplomatic_event.h"

class MGiftDiplomacyEvent : public MDiplomacyEvent {
 public:
  // The approached person's unit is taken here (the body lives with the base's, in
  // diplomatic_event.cpp).
  MGiftDiplomacyEvent(int32_t kind, const MCommanderHandle& envoy, const MCommanderHandle& counterpart);

  bool bCheck() override = 0;
  void vResolve() override {}

  // The win-over decision and outcome, and the dispersal after a persuasion.
  bool bDecide();
  void vApplySuccess();
  void vAfterOutcome();

  // The win-over chance in percent, before the draw.
  int32_t iWinOverChance() const;
  // The envoy's gold, in the gift list; the panel shows it.
  void vChooseGold();
  // A line of the scene, heard only when the envoy's house is a player's.
  void vSay(bool envoySpeaks, uint16_t message, const MCommanderHandle& first,
            const MCommanderHandle& second = MCommanderHandle(), int32_t number = 0);
  bool bEnvoyIsHuman() const;
  // The envoy's merit, unless he is a daimyo.
  void vGainMerit(int32_t n);
  // Every envoy of the envoy's house on the mission loses it, when that house is a
  // player's.
  void vEndPlayerMissions(int32_t mission);

  MUnitHandle counterpartUnit;
  int32_t goldOffered = 0;
};

class MWinOverAttempt : public MGiftDiplomacyEvent {
 public:
  MWinOverAttempt(const MCommanderHandle& envoy, const MCommanderHandle& counterpart)
      : MGiftDiplomacyEvent(DIPLOMACY_WIN_OVER, envoy, counterpart) {}
  bool bCheck() override { return true; }
  void vResolve() override;
};

class MPersuasionAttempt : public MGiftDiplomacyEvent {
 public:
  MPersuasionAttempt(const MCommanderHandle& envoy, const MCommanderHandle& counterpart)
      : MGiftDiplomacyEvent(DIPLOMACY_PERSUASION, envoy, counterpart) {}
  bool bCheck() override { return true; }
  void vResolve() override;

  // The persuasion strength P and the persuasion Q drawn from it.
  int32_t iStrength() const;
  int32_t iPersuasion() const;
};
