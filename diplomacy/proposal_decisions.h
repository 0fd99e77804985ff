// How the target house answers a proposal: a human house is asked, a computer
// house decides by a score of the houses' relations, the envoy, the gift and
// month-stable draws.
#pragma once

#include <cstdint>

#include "world/handles.h"

class MDiplomacyEvent;

// The thresholds the shared decision is held to.
constexpr int32_t kAllianceThreshold = 90;
constexpr int32_t kMarriageThreshold = 130;
constexpr int32_t kReinforcementThreshold = 110;

// The computer's friendship term F of the envoy's house towards the target, 0..86.
int32_t iFriendshipTerm(const MDiplomacyEvent& event);
// The computer's score for the shared decision (before the threshold).
int32_t iProposalScore(const MDiplomacyEvent& event, int32_t gold, const MTreasureHandle& treasure);
// The envoy's house holds the shogun post, its head is of lineage 42 and the target
// head carries event flag 4: the target is all the more willing.
bool bShogunCase(const MDiplomacyEvent& event);

// Alliance, marriage and reinforcements.
bool bDecideProposal(const MDiplomacyEvent& event, int32_t threshold, int32_t gold, const MTreasureHandle& treasure);
// A house already aiding another cannot be won for a request for reinforcements.
bool bDecideReinforcement(const MDiplomacyEvent& event, int32_t gold, const MTreasureHandle& treasure);
// True: the target house submits to the threat.
bool bDecideSubmission(const MDiplomacyEvent& event);
bool bDecideTribute(const MDiplomacyEvent& event, int32_t gold, const MTreasureHandle& treasure);
bool bDecideRecommendation(const MDiplomacyEvent& event, const MCourtRankHandle& rank);
