// The ten places of training: once a month, after the historical events, each place
// first sends home the persons whose training month has come, raised in its
// discipline; when nobody came back, it may offer a new training. A player picks
// one of the castle's persons (or declines); a computer house picks one at random.
// A person away in training keeps the training flag and counts as having acted.
#pragma once

#include <cstdint>

#include "world/handles.h"

// The disciplines, as indices of the discipline table.
enum EDiscipline : int32_t {
  DISCIPLINE_FOOT = 0,
  DISCIPLINE_CAVALRY = 1,
  DISCIPLINE_GUNS = 2,
  DISCIPLINE_NAVY = 3,
  DISCIPLINE_NINJUTSU = 4,
  DISCIPLINE_MOUNTED_GUNS = 5,
  DISCIPLINE_MOVEMENT = 6,
  DISCIPLINE_FIRE_POT = 7,
  DISCIPLINE_COUNT = 8,
};

// The discipline's name and the item text of its treasure line (Shift-JIS; empty
// outside the table).
const char* sDisciplineName(int32_t discipline);
const char* sDisciplineItem(int32_t discipline);
// "Ｅ" .. "Ｓ" for grades 1..6, "－" below, "Ｓ" above.
const char* sGradeLetter(int32_t grade);
// The months between training months at a grade: 2, 4, 4, 8, 8; 0 for 6 or a
// grade outside 1..6.
int32_t iTrainingInterval(int32_t grade);

class MTrainingOffer {
 public:
  MTrainingOffer(int32_t castleId, int32_t discipline);
  virtual ~MTrainingOffer() = default;
  MTrainingOffer(const MTrainingOffer&) = delete;
  MTrainingOffer& operator=(const MTrainingOffer&) = delete;

  // Raises the person in the discipline.
  virtual void vRaise(const MCommanderHandle& person) = 0;
  // His grade in the discipline, 1..6.
  virtual int32_t iGrade(const MCommanderHandle& person) const = 0;
  // What his treasures add to report entry 0 or 1.
  virtual int32_t iTreasureBonus(const MCommanderHandle& person, int32_t entry) const = 0;
  // The chance of an offer in its month.
  virtual int32_t iChance() const { return 80; }

  // The month at this place: the finishing pass, then, when nobody finished, an offer.
  void vRunMonth();
  // Finishes the trainings due this month; how many finished.
  int32_t iCompleteTraining();
  // Offers a new training; true when a trainee was sent.
  bool bOffer();
  // iChance in the place's offer month, else 0.
  int32_t iOfferChance() const;
  // Non-zero in a training month of the person's grade.
  int32_t iTrainingGain(const MCommanderHandle& person) const;
  void vReportTrainingStart();
  void vReportGrade(const MCommanderHandle& person);

  MCommanderHandle pTrainee() const { return trainee; }
  MCastleHandle pCastle() const { return castle; }
  int32_t iDiscipline() const { return discipline; }
  uint32_t iReportMask() const { return reportMask; }

 protected:
  MCommanderHandle trainee;
  MCastleHandle castle;
  uint32_t reportMask = 0;
  int32_t discipline = 0;
};

class MNinjutsuTraining : public MTrainingOffer {
 public:
  MNinjutsuTraining() : MTrainingOffer(30, DISCIPLINE_NINJUTSU) {}
  void vRaise(const MCommanderHandle& person) override;
  int32_t iGrade(const MCommanderHandle& person) const override;
  int32_t iTreasureBonus(const MCommanderHandle& person, int32_t entry) const override;
};

class MFootTrainingA : public MTrainingOffer {
 public:
  explicit MFootTrainingA(int32_t castleId = 1) : MTrainingOffer(castleId, DISCIPLINE_FOOT) {}
  void vRaise(const MCommanderHandle& person) override;
  int32_t iGrade(const MCommanderHandle& person) const override;
  int32_t iTreasureBonus(const MCommanderHandle& person, int32_t entry) const override;
};

class MFootTrainingB : public MFootTrainingA {
 public:
  MFootTrainingB() : MFootTrainingA(33) {}
};

class MCavalryTraining : public MTrainingOffer {
 public:
  MCavalryTraining() : MTrainingOffer(45, DISCIPLINE_CAVALRY) {}
  void vRaise(const MCommanderHandle& person) override;
  int32_t iGrade(const MCommanderHandle& person) const override;
  int32_t iTreasureBonus(const MCommanderHandle& person, int32_t entry) const override;
};

class MGunTraining : public MTrainingOffer {
 public:
  MGunTraining() : MTrainingOffer(22, DISCIPLINE_GUNS) {}
  void vRaise(const MCommanderHandle& person) override;
  int32_t iGrade(const MCommanderHandle& person) const override;
  int32_t iTreasureBonus(const MCommanderHandle& person, int32_t entry) const override;
};

class MNavyTrainingA : public MTrainingOffer {
 public:
  explicit MNavyTrainingA(int32_t castleId = 11) : MTrainingOffer(castleId, DISCIPLINE_NAVY) {}
  // The aptitude rises; then a month-stable draw of ten times the new grade may
  // teach the fire-pot skill, which is then reported too.
  void vRaise(const MCommanderHandle& person) override;
  int32_t iGrade(const MCommanderHandle& person) const override;
  int32_t iTreasureBonus(const MCommanderHandle& person, int32_t entry) const override;
};

class MNavyTrainingB : public MNavyTrainingA {
 public:
  MNavyTrainingB() : MNavyTrainingA(29) {}
};

class MMountedGunTraining : public MTrainingOffer {
 public:
  MMountedGunTraining() : MTrainingOffer(59, DISCIPLINE_MOUNTED_GUNS) {}
  void vRaise(const MCommanderHandle& person) override;
  int32_t iGrade(const MCommanderHandle& person) const override;
  int32_t iTreasureBonus(const MCommanderHandle& person, int32_t entry) const override;
};

class MMovementTrainingA : public MTrainingOffer {
 public:
  explicit MMovementTrainingA(int32_t castleId = 61) : MTrainingOffer(castleId, DISCIPLINE_MOVEMENT) {}
  void vRaise(const MCommanderHandle& person) override;
  int32_t iGrade(const MCommanderHandle& person) const override;
  int32_t iTreasureBonus(const MCommanderHandle& person, int32_t entry) const override;
};

class MMovementTrainingB : public MMovementTrainingA {
 public:
  MMovementTrainingB() : MMovementTrainingA(9) {}
};

// The ten places in their order, each run once.
void vRunTrainingOffers();
