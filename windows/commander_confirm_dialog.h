// The questions of the monthly steps that are about one person (a wandering
// commander taken into service, a child come of age, a trainee sent away) are asked
// beside his commander card: a modal yes/no window with the card above a framed
// question.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kCommanderConfirmDialogId = 20;
// The question is cut into lines of this many bytes.
constexpr int32_t kConfirmQuestionWidth = 26;
constexpr int32_t kConfirmQuestionCapacity = 512;

enum ECommanderConfirmCommand : int32_t {
  CONFIRM_YES = 185,
  CONFIRM_NO = 186,
};

class MCommanderConfirmDialog : public MWindow {
 public:
  MCommanderConfirmDialog();

  void vCreate();
  // The question cut into its lines, and the person on the card.
  void vSetQuestion(const MCommanderHandle& person, const char* text);
  MCommanderHandle pCommander() const { return person; }
  const char* sQuestion() const { return question; }
  // The question as it was put, before it was cut into lines (cut short on a
  // character boundary when longer than the dialog holds).
  const char* sText() const { return text; }

  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

 private:
  void vAddButtons();
  void vRemoveButtons();

  MCommanderHandle person;
  char question[kConfirmQuestionCapacity] = {};
  char text[kConfirmQuestionCapacity] = {};
  MIconButton yesButton;
  MIconButton noButton;
  bool buttonsAdded = false;
};

extern MCommanderConfirmDialog gCommanderConfirmDialog;

// True for yes. With the none person the plain yes/no box asks. When no player
// takes part nobody can answer: after the usual pause it is no.
bool bAskWithCommanderCard(const MCommanderHandle& person, const char* text);

void vResetCommanderConfirmDialogForTest();
