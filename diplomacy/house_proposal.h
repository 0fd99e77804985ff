// The family of proposals that an envoy carries to another daimyo house (kinds 0 to
// 6), and the seven proposals themselves. The counterpart is the target house's
// head. What every proposal shares lives in the family: the envoy's greeting, the
// gift and its hand-over, merit and the refusal.
#pragma once

#include <cstdint>

#include "diplomacy/diplomatic_event.h"

class MHouseProposal : public MDiplomacyEvent {
 public:
  MHouseProposal(int32_t kind, const MCommanderHandle& envoy, const MCommanderHandle& counterpart);

  bool bCheck() override = 0;
  void vResolve() override {}

  // A refused check: the warning goes to a human envoy's house only.
  bool bRefuse(uint16_t message) const;
  // The scene opened, the envoy greets and the head answers.
  void vOpenEnvoyScene();
  // The gift chooser of the proposals; the gift goes to the panel, and, but for the
  // tribute, the envoy offers it and the head thanks him.
  bool iChooseGift(int32_t& gold, MTreasureHandle& treasure, uint32_t flags, bool speak);
  // Gold to the target house's capital, else a treasure to its head.
  void vHandOverGift(int32_t gold, const MTreasureHandle& treasure);
  // The envoy's merit, unless he is a daimyo.
  void vGainMerit(int32_t n);
  // Refusal sound, the relation one lower (unless told), and the report.
  void vRefuseProposal(bool lowerRelation);
  // A refused proposal with a gift: without gold the envoy's mission ends; with gold
  // he stays on it and marks the approach, so that he comes again with a treasure.
  void vAfterRefusedPaid(int32_t gold);
  // The mission and the approach mark cleared.
  void vClearMission();

  // Speech of the envoy or the head, with (first, second) as the message's
  // persons; the text and number slots are filled only where given.
  void vSay(bool envoySpeaks, uint16_t message, const MCommanderHandle& first, const MCommanderHandle& second);
  // A timed information message after the scene, to a human envoy's house while
  // the presence rule holds.
  void vReport(const char* text) const;
  bool bEnvoyIsHuman() const;
};

class MAllianceProposal : public MHouseProposal {
 public:
  MAllianceProposal(const MCommanderHandle& envoy, const MCommanderHandle& counterpart)
      : MHouseProposal(DIPLOMACY_ALLIANCE, envoy, counterpart) {}
  bool bCheck() override;
  void vResolve() override;

  int32_t goldOffered = 0;
  MTreasureHandle treasureOffered;
};

class MMarriageProposal : public MHouseProposal {
 public:
  MMarriageProposal(const MCommanderHandle& envoy, const MCommanderHandle& counterpart)
      : MHouseProposal(DIPLOMACY_MARRIAGE, envoy, counterpart) {}
  bool bCheck() override;
  void vResolve() override;
  // The princess sent: the player's pick, or the computer's first.
  void vChoosePrincess();

  MCommanderHandle princess;
  int32_t goldOffered = 0;
  MTreasureHandle treasureOffered;
};

class MBreakOffProposal : public MHouseProposal {
 public:
  MBreakOffProposal(const MCommanderHandle& envoy, const MCommanderHandle& counterpart)
      : MHouseProposal(DIPLOMACY_BREAK_OFF, envoy, counterpart) {}
  bool bCheck() override;
  void vResolve() override;
};

class MThreatProposal : public MHouseProposal {
 public:
  MThreatProposal(const MCommanderHandle& envoy, const MCommanderHandle& counterpart)
      : MHouseProposal(DIPLOMACY_THREAT, envoy, counterpart) {}
  bool bCheck() override { return true; }
  void vResolve() override;
};

class MTributeProposal : public MHouseProposal {
 public:
  MTributeProposal(const MCommanderHandle& envoy, const MCommanderHandle& counterpart)
      : MHouseProposal(DIPLOMACY_TRIBUTE, envoy, counterpart) {}
  bool bCheck() override;
  void vResolve() override;

  int32_t goldOffered = 0;
  MTreasureHandle treasureOffered;
};

class MReinforcementRequest : public MHouseProposal {
 public:
  MReinforcementRequest(const MCommanderHandle& envoy, const MCommanderHandle& counterpart);
  bool bCheck() override;
  void vResolve() override;

  int32_t goldOffered = 0;
  MTreasureHandle treasureOffered;
  // The house the target house was aiding when the request was made.
  MHouseHandle aidedBefore;
};

class MRecommendationRequest : public MHouseProposal {
 public:
  MRecommendationRequest(const MCommanderHandle& envoy, const MCommanderHandle& counterpart)
      : MHouseProposal(DIPLOMACY_RECOMMENDATION, envoy, counterpart) {}
  bool bCheck() override;
  void vResolve() override;
  // The rank to recommend: the player's pick among the envoy's daimyo's ranks, or
  // the computer's second rank of its head.
  void vChooseRecommendedRank();

  MCourtRankHandle rank;
};

// The selections of the proposals' person and rank lists.
constexpr uint32_t kPrincessesToMarry = 11;
constexpr uint32_t kHeadPrincessesToMarry = 15;
constexpr uint32_t kWholeHouse = 2041;
constexpr uint32_t kRetainersOfHouse = 17;
constexpr uint32_t kRanksToRecommend = 16;
