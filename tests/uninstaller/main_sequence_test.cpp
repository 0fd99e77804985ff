// The program from its start: the refusals before anything is read, the command
// line, the question, the progress notice, and the removal of the program's own
// files where they lie inside the installation.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/text.h"
#include "tests/uninstaller/sandbox.h"

namespace zmtest {
namespace {

using host::MessageBoxAnswer;

struct MMainCase {
  const char* name;
  std::function<void(host::ScriptedHost&)> prepare;
  // The command line; "{info}" stands for the information file's path.
  std::string commandLine;
  bool yes;
  std::vector<std::string> boxes;  // UTF-8, "{info}" as above
  bool removes;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const MMainCase& c, std::ostream* os) { *os << c.name; }

const std::string kQuestion = std::string("Game") + kTextConfirmAfterTitle;
const auto kNothing = [](host::ScriptedHost&) {};

const MMainCase kMainCases[] = {
    {"AnEmptyCommandLineShowsTheHint", kNothing, "", false, {kTextNoCommandLine}, false},
    {"TheGameRunningRefusesEvenWithoutAFile",
     [](host::ScriptedHost& h) { h.setInstanceLockHeld(true); },
     "",
     false,
     {kTextGameRunning},
     false},
    {"TheGameRunningRefusesWithAFile",
     [](host::ScriptedHost& h) { h.setInstanceLockHeld(true); },
     "{info}",
     true,
     {kTextGameRunning},
     false},
    {"ASecondCopyEndsSilently", [](host::ScriptedHost& h) { h.setSystemLockHeld(true); }, "{info}", true, {}, false},
    {"AnUnknownOwnPathIsReported",
     [](host::ScriptedHost& h) { h.setProgramPath(""); },
     "{info}",
     true,
     {kTextOwnPathCall},
     false},
    {"NoRemovesNothing",
     [](host::ScriptedHost& h) { h.queueMessageBoxAnswer(MessageBoxAnswer::No); },
     "{info}",
     false,
     {kQuestion},
     false},
    // Closed without an answer, or not shown at all.
    {"AnUnansweredQuestionRemovesNothing",
     [](host::ScriptedHost& h) { h.queueMessageBoxAnswer(MessageBoxAnswer::None); },
     "{info}",
     false,
     {kQuestion},
     false},
    {"AnUnreadableFileIsReported",
     kNothing,
     "{info}.missing",
     true,
     {std::string(kTextCannotReadBefore) + "{info}.missing" + kTextCannotReadAfter},
     false},
    {"YesRemoves",
     [](host::ScriptedHost& h) { h.queueMessageBoxAnswer(MessageBoxAnswer::Yes); },
     "{info}",
     false,
     {kQuestion},
     true},
    {"BlanksTabsAndStarsBeforeThePathAreSkipped", kNothing, "\t* *\t{info}", true, {}, true},
};

std::string sFilled(std::string text, const std::string& info) {
  for (size_t at = text.find("{info}"); at != std::string::npos; at = text.find("{info}", at + info.size())) {
    text.replace(at, 6, info);
  }
  return text;
}

class MainSequence : public UninstallSandbox, public ::testing::WithParamInterface<MMainCase> {};

TEST_P(MainSequence, RefusesAsksAndRemovesInItsOrder) {
  const MMainCase& c = GetParam();
  vWriteInfo("TITLE=Game\r\nC:\\canary.txt\r\n");
  c.prepare(sh());
  MUninstallOptions options;
  options.yes = c.yes;

  EXPECT_EQ(iUninstallMain(sFilled(c.commandLine, infoPath), options), 0);

  std::vector<std::string> expected;
  for (const std::string& box : c.boxes) expected.push_back(sFilled(box, infoPath));
  EXPECT_EQ(boxTexts(), expected);
  EXPECT_EQ(!bExists("install/canary.txt"), c.removes);
}

INSTANTIATE_TEST_SUITE_P(Uninstaller, MainSequence, ::testing::ValuesIn(kMainCases),
                         [](const auto& info) { return std::string(info.param.name); });

using MainBoxes = UninstallSandbox;

TEST_F(MainBoxes, TheQuestionWarnsTheGameRunningBoxIsAnErrorAndBothBearTheCaption) {
  vWriteInfo("TITLE=Game\r\n");
  sh().queueMessageBoxAnswer(MessageBoxAnswer::No);
  iUninstallMain(infoPath, {});
  sh().setInstanceLockHeld(true);
  iUninstallMain(infoPath, {});

  const auto& boxes = sh().messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].buttons, host::MessageBoxButtons::YesNo);
  EXPECT_EQ(boxes[0].icon, host::MessageBoxIcon::Warning);
  EXPECT_EQ(boxes[1].icon, host::MessageBoxIcon::Error);
  for (const auto& box : boxes) EXPECT_EQ(host::sjisToUtf8(box.caption), kTextCaption);
}

TEST_F(MainBoxes, TheProgressNoticeStandsWhileTheFilesGo) {
  vWriteInfo("C:\\canary.txt\r\n");
  sh().queueMessageBoxAnswer(MessageBoxAnswer::No);
  iUninstallMain(infoPath, {});
  EXPECT_TRUE(sh().progressNotices().empty());

  iUninstallMain(infoPath, {});
  const auto& notices = sh().progressNotices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_TRUE(notices[0].shown);
  EXPECT_EQ(host::sjisToUtf8(notices[0].caption), kTextCaption);
  EXPECT_EQ(host::sjisToUtf8(notices[0].text), kTextRemoving);
  EXPECT_FALSE(notices[1].shown);
  EXPECT_FALSE(bExists("install/canary.txt"));
}

// In place of handing its folder to the self-removal program, the program deletes
// that program and itself, and then its folder when empty, inside the root only.
TEST_F(MainBoxes, TheProgramRemovesItselfAndTheSelfRemovalProgramOnlyInsideTheRoot) {
  vPutFile("install/bin/unVEXA");
  vPutFile("install/bin/rmVEXA.bin");
  vPutFile("outside/bin/unVEXA");
  vPutFile("outside/bin/rmVEXA.bin");
  vWriteInfo("C:\\canary.txt\r\n");
  const MSnapshot outside = snapshotOutside();

  sh().setProgramPath((base / "outside/bin/unVEXA").string());
  iUninstallMain(infoPath, {"", true});
  EXPECT_EQ(snapshotOutside(), outside);

  sh().setProgramPath((root / "bin/unVEXA").string());
  iUninstallMain(infoPath, {"", true});
  EXPECT_FALSE(bExists("install/bin"));
  EXPECT_EQ(snapshotOutside(), outside);
}

// The root can be named apart from the information file, which then may lie
// anywhere; the names are still taken below the root.
TEST_F(MainBoxes, ARootNamedOnTheCommandLineHoldsTheNames) {
  vPutFile("outside/UNVEXA.INF", "C:\\canary.txt\r\nC:\\sentinel.txt\r\n");
  const MSnapshot outside = snapshotOutside();
  iUninstallMain((base / "outside/UNVEXA.INF").string(), {root.string(), true});
  EXPECT_FALSE(bExists("install/canary.txt"));
  EXPECT_EQ(snapshotOutside(), outside);
}

}  // namespace
}  // namespace zmtest
