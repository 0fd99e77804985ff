// Temporary: the diplomacy that the game already calls but that is not built yet
// answers here as a player expects while it is missing. An envoy sets out but
// nobody receives him: every builder answers that nothing was carried out, and
// changes nothing; the trade, recruiting, marriage, banishment and reward windows
// never open. Each body is replaced as its part lands, and this file goes with the
// last of them.
#include "diplomacy/diplomatic_actions.h"
#include "diplomacy/marriage_dialog.h"
#include "diplomacy/naming_dialog.h"
#include "diplomacy/recruit_dialog.h"

#define ZM_ENVOY_NOT_RECEIVED(name)                                                            \
  int32_t name(MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return 0; }

ZM_ENVOY_NOT_RECEIVED(vSendPersuasion)
ZM_ENVOY_NOT_RECEIVED(vSendWinOver)
ZM_ENVOY_NOT_RECEIVED(vSendCourtOffering)
ZM_ENVOY_NOT_RECEIVED(vSendCourtRankRequest)
ZM_ENVOY_NOT_RECEIVED(vSendMediationRequest)
ZM_ENVOY_NOT_RECEIVED(vSendSubjugationRequest)
ZM_ENVOY_NOT_RECEIVED(vSendEnemyOfCourtRequest)
ZM_ENVOY_NOT_RECEIVED(vSendPardonRequest)

#undef ZM_ENVOY_NOT_RECEIVED
