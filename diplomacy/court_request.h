// The family of requests to the imperial court (kinds 7 to 12). The court speaks
// through one of three court nobles, whom every request plays on the same person
// record; the envoy's house's court standing is both what it pays with and what
// decides.
#pragma once

#include <cstdint>

#include "diplomacy/diplomatic_event.h"

// The person record the court nobles are played on (position 742 of the persons).
constexpr int32_t kCourtNobleIndex = 742;

// The family's constructor, scene, speech and chance are built with the requests
// themselves; until then no request is made.
class MCourtRequest : public MDiplomacyEvent {
 public:
  // The counterpart is none at first; the noble is chosen and dressed here.
  MCourtRequest(int32_t kind, const MCommanderHandle& envoy);

  bool bCheck() override = 0;
  void vResolve() override {}

  // The court's scene, with the noble shown as the counterpart.
  void vOpenScene();
  // The noble speaks, on the counterpart's side or (envoySide) the envoy's.
  void vShowText(const char* text, bool envoySide);
  // The court envoy term W, 0..48.
  int32_t iBaseChance() const;

  MCommanderHandle courtNoble;
};
