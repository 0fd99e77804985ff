// The builders of the diplomatic actions an envoy carries out: seven proposals to
// another house, six requests to the imperial court and two approaches to a single
// person. Each takes the envoy's unit, an integer none of them reads, the target
// person and the target castle, and answers nonzero when the action was carried
// out. The unit commands 23 to 37 and the envoys' missions on arrival call them.
#pragma once

#include <cstdint>

#include "world/handles.h"

// --- Proposals between houses (a target castle stands for its owner's head) ----------
int32_t vSendAllianceProposal(MUnit& unit, int32_t mode, const MCommanderHandle& person,
                              const MCastleHandle& castle);
int32_t vSendMarriageProposal(MUnit& unit, int32_t mode, const MCommanderHandle& person,
                              const MCastleHandle& castle);
int32_t vSendBreakOff(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t vSendThreat(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t vSendTribute(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t vSendReinforcementRequest(MUnit& unit, int32_t mode, const MCommanderHandle& person,
                                  const MCastleHandle& castle);
int32_t vSendRecommendationRequest(MUnit& unit, int32_t mode, const MCommanderHandle& person,
                                   const MCastleHandle& castle);

// --- Approaches to one person -----------------------------------------------------------
int32_t vSendPersuasion(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t vSendWinOver(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);

// --- Requests to the court (only the unit counts) ----------------------------------------
int32_t vSendCourtOffering(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t vSendCourtRankRequest(MUnit& unit, int32_t mode, const MCommanderHandle& person,
                              const MCastleHandle& castle);
int32_t vSendMediationRequest(MUnit& unit, int32_t mode, const MCommanderHandle& person,
                              const MCastleHandle& castle);
int32_t vSendSubjugationRequest(MUnit& unit, int32_t mode, const MCommanderHandle& person,
                                const MCastleHandle& castle);
int32_t vSendEnemyOfCourtRequest(MUnit& unit, int32_t mode, const MCommanderHandle& person,
                                 const MCastleHandle& castle);
int32_t vSendPardonRequest(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
