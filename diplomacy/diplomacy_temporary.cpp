// Temporary: diplomacy is not built yet. Until it comes, an envoy sets out but
// nobody receives him: every builder answers that nothing was carried out, and
// changes nothing.
#include "diplomacy/diplomatic_actions.h"

#define ZM_ENVOY_NOT_RECEIVED(name)                                                            \
  int32_t name(MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return 0; }

ZM_ENVOY_NOT_RECEIVED(vSendAllianceProposal)
ZM_ENVOY_NOT_RECEIVED(vSendMarriageProposal)
ZM_ENVOY_NOT_RECEIVED(vSendBreakOff)
ZM_ENVOY_NOT_RECEIVED(vSendThreat)
ZM_ENVOY_NOT_RECEIVED(vSendTribute)
ZM_ENVOY_NOT_RECEIVED(vSendReinforcementRequest)
ZM_ENVOY_NOT_RECEIVED(vSendRecommendationRequest)
ZM_ENVOY_NOT_RECEIVED(vSendPersuasion)
ZM_ENVOY_NOT_RECEIVED(vSendWinOver)
ZM_ENVOY_NOT_RECEIVED(vSendCourtOffering)
ZM_ENVOY_NOT_RECEIVED(vSendCourtRankRequest)
ZM_ENVOY_NOT_RECEIVED(vSendMediationRequest)
ZM_ENVOY_NOT_RECEIVED(vSendSubjugationRequest)
ZM_ENVOY_NOT_RECEIVED(vSendEnemyOfCourtRequest)
ZM_ENVOY_NOT_RECEIVED(vSendPardonRequest)

#undef ZM_ENVOY_NOT_RECEIVED
