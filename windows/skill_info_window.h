// The skill window "特技情報": the explanation of one of a person's ten skills,
// sized to its text. The commander window fills its text and title, then opens it.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kSkillInfoWindowId = 15;
constexpr int32_t kSkillTextCapacity = 256;

class MSkillInfoWindow : public MWindow {
 public:
  MSkillInfoWindow() = default;

  void vCreate();
  // The person and which skill: page 0..4 of the domestic row (domestic) or of the
  // battle row.
  void vSetSkill(const MCommanderHandle& person, int32_t page, bool domestic);
  // The explanation, copied and cut on a character boundary when too long.
  void vSetText(const char* text);
  const char* sText() const { return text; }
  int32_t iPage() const { return page; }
  bool bDomestic() const { return domestic != 0; }

  bool bOnRightButton(MEvent& event) override;
  // Sized from the text: 8 pixels a byte of its longest line and 20 a line, with
  // room for the name and the OK button.
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

 private:
  MCommanderHandle person;
  int32_t page = 0;
  int32_t domestic = 1;
  char text[kSkillTextCapacity] = {};
};

extern MSkillInfoWindow gSkillInfoWindow;

void vResetSkillInfoWindowForTest();
