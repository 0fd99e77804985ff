// The monthly allegiance phases: castle lords (who take their castle with them),
// leaders of armies (who take their army) and other retainers who lead a unit that
// is not an army get the chance to change sides. One base collects the candidates,
// draws for each whether he leaves and where he goes, and hands the outcome to the
// phase's own handler.
#pragma once

#include <cstdint>
#include <memory>

#include "world/handles.h"

class MCommanderList;
class MUnit;

// The outcomes of a candidate.
enum EAllegianceOutcome : int32_t {
  OUTCOME_STAYS = 0,
  OUTCOME_GOES_OVER = 1,    // to the house of the target, a daimyo
  OUTCOME_LEAVES = 2,       // on his own
  OUTCOME_RISES_WITH = 3,   // together with the target, a ronin or an independent
};

// The percent chance of the first leave draw, 0..100: ((50 s - duty + a) x 2 -
// loyalty^2) / 10, with a the affinity distance to his daimyo and s the months an
// independent army's provisions last (10 for anyone else).
int32_t iDefectionPercent(const MCommanderHandle& person);
// The percent chance of the second draw for a person who secretly promised to
// defect: a^2 - duty + 60 - years served, 0..100.
int32_t iPromisedDefectionPercent(const MCommanderHandle& person);
// Whether he is inclined to leave this month (platform draws).
bool bDefectionRoll(const MCommanderHandle& person);

class MTurnPhase {
 public:
  MTurnPhase();
  virtual ~MTurnPhase();
  MTurnPhase(const MTurnPhase&) = delete;
  MTurnPhase& operator=(const MTurnPhase&) = delete;

  // Collects the candidates; 0 when there are none to hand out.
  virtual bool bCollect() { return false; }
  // The candidate at the cursor, or the none person after the last.
  virtual MCommanderHandle pNextCandidate();
  virtual void vOnOutcome1(const MCommanderHandle& /*candidate*/, const MCommanderHandle& /*target*/) {}
  virtual void vOnOutcome2(const MCommanderHandle& /*candidate*/) {}
  virtual void vOnOutcome3(const MCommanderHandle& /*candidate*/, const MCommanderHandle& /*target*/) {}
  virtual void vOnOutcome0(const MCommanderHandle& /*candidate*/) {}

  // Collects, then decides and dispatches every candidate in turn.
  void vRun();
  // The outcome and its target (the none person without one); true unless he stays.
  bool bDecideOutcome(const MCommanderHandle& candidate, int32_t& outcome, MCommanderHandle& target) const;
  // The youngest living close kin of the person; the none person without one.
  static MCommanderHandle pFirstCandidateFor(const MCommanderHandle& person);

  int32_t iCandidateCount() const { return count; }

 protected:
  bool bAllocCandidates(int32_t capacity);
  void vClearCandidates();
  MCommanderHandle pAddCandidate(const MCommanderHandle& person);

 private:
  std::unique_ptr<MCommanderList> candidates;
  int32_t cursor = 0;
  int32_t count = 0;
};

class MCastleLordDefection : public MTurnPhase {
 public:
  bool bCollect() override;
  void vOnOutcome1(const MCommanderHandle& candidate, const MCommanderHandle& target) override;
  void vOnOutcome2(const MCommanderHandle& candidate) override;
  void vOnOutcome3(const MCommanderHandle& candidate, const MCommanderHandle& target) override;
};

class MCommanderDefection : public MTurnPhase {
 public:
  bool bCollect() override;
  void vOnOutcome1(const MCommanderHandle& candidate, const MCommanderHandle& target) override;
  void vOnOutcome2(const MCommanderHandle& candidate) override;
  // Goods the defector takes from the castle he left into his new unit, within the
  // unit's capacities (one draw below 100 decides which); a treasure comes from the
  // daimyo he left. True when something moved.
  static bool bGiveDefectorGoods(const MCommanderHandle& defector, const MCastleHandle& from, MUnit& unit,
                                 const MCommanderHandle& formerDaimyo);
};

class MUnitLeaderDefection : public MTurnPhase {
 public:
  bool bCollect() override;
  void vOnOutcome1(const MCommanderHandle& candidate, const MCommanderHandle& target) override;
  void vOnOutcome2(const MCommanderHandle& candidate) override;
};
