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

MRecruitDialog gRecruitDialog;

// The rōnin's window does not open: nobody is recruited, and the castle command
// window runs no modal loop for it.
void MRecruitDialog::vClearTarget() {}
bool MRecruitDialog::bSetTarget(const MCommanderHandle&) { return false; }
void MRecruitDialog::vOpen() {}

// The princess keeps the built-in name she was born with.
int32_t vRunNamingDialog(const MCommanderHandle&) { return 1; }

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

// Neither dialog opens: nobody is married off or banished.
void vRunMarriageDialog(const MHouseHandle&, const MCommanderHandle&) {}
void vRunBanishDialog(const MHouseHandle&, const MCommanderHandle&) {}
