// The recruit dialog "登用": a commander of a castle tries to win over a rōnin whose
// unit stands in the castle's territory. One attempt per opening: after the rōnin's
// answer, yes or no, the dialog ends.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kRecruitDialogId = 50;
// Rōnin leading a unit on the keyed castle's cells, of no house's service.
constexpr uint32_t kRecruitCandidates = 589895;

enum ERecruitCommand : int32_t {
  RECRUIT_CHOOSE = 110,
  RECRUIT_CONFIRM = 111,
  RECRUIT_CLEAR = 112,
  RECRUIT_CANCEL = 113,
};

class MRecruitDialog : public MWindow {
 public:
  void vCreate();
  void vClearTarget();
  // The recruiter and his castle; false (nothing set) for the none commander.
  bool bSetTarget(const MCommanderHandle& recruiter);
  void vPickTarget();
  // The attempt: 1 when it was carried out (whatever the rōnin answered).
  int32_t vConfirm();

  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  MCommanderHandle pRecruiter() const { return recruiter; }
  MCommanderHandle pTarget() const { return target; }
  MCastleHandle pCastle() const { return castle; }
  void vResetForTest();

 private:
  MIconButton chooseButton;
  MCastleHandle castle;
  MCommanderHandle recruiter;
  MCommanderHandle target;
  bool chooseAdded = false;
};

extern MRecruitDialog gRecruitDialog;

// The dialog destroyed and without recruiter, castle or target.
void vResetRecruitDialogForTest();
