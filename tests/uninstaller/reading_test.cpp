// Reading the uninstall information file: keys in any case with blanks around
// them, the rules for repeated keys, lists that fill up, comments and sections,
// and lines that are not key lines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/text.h"
#include "tests/uninstaller/sandbox.h"
#include "uninstaller/install_path.h"
#include "uninstaller/uninstall_info.h"

namespace zmtest {
namespace {

using MCheck = std::function<void(const MUninstallInfo&)>;

// The boxes are the whole expected sequence of message texts, so an empty list also demands that
// reading showed none.
struct MReadCase {
  const char* name;
  std::string text;
  MCheck check;
  std::vector<std::string> boxes;  // UTF-8, in order
};

// A failing case is named, not dumped as bytes.
void PrintTo(const MReadCase& c, std::ostream* os) { *os << c.name; }

// Numbering starts at 0, so the last line bears count - 1: a count of 3 with the prefix C:\f gives
// C:\f0, C:\f1 and C:\f2.
std::string sLines(int count, const char* prefix) {
  std::string text;
  for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\r\n";
  return text;
}

using Strings = std::vector<std::string>;

const MReadCase kReadCases[] = {
    {"KeysInAnyCaseWithBlanksAround",
     "title = My Game\r\n\tMenuGroup\t=\tVEXA  \r\n",
     [](const MUninstallInfo& i) {
       EXPECT_EQ(i.title, "My Game");
       EXPECT_EQ(i.menuGroup, "VEXA");
     },
     {}},
    {"AFolderLosesOneTrailingBackslash",
     "DIRECTORY=C:\\Save\\\r\nDIRECTORY=C:\\Data\r\n",
     [](const MUninstallInfo& i) {
       EXPECT_EQ(i.folders, (Strings{"C:\\Save", "C:\\Data"}));
     },
     {}},
    {"AKeyWithoutAValueIsAFileLine",
     "TITLE=\r\n",
     [](const MUninstallInfo& i) {
       // Nothing follows the equals sign, so the title stays unset and the line is listed whole,
       // equals sign included.
       EXPECT_FALSE(i.title);
       EXPECT_EQ(i.files, (Strings{"TITLE="}));
     },
     {}},
    {"ASecondEqualsSignEndsTheValue",
     "TITLE=Main=Rest\r\n",
     [](const MUninstallInfo& i) {
       EXPECT_EQ(i.title, "Main");
       EXPECT_TRUE(i.files.empty());
     },
     {}},
    {"AFileLineListsItsFirstField",
     "C:\\KAODATA.KDX, 1024, 0\r\n",
     [](const MUninstallInfo& i) { EXPECT_EQ(i.files, (Strings{"C:\\KAODATA.KDX"})); },
     {}},
    {"CommentsAndSectionsAreIgnored",
     "; TITLE=Comment\r\n[TITLE=Section]\r\n\r\nTITLE=Real\r\n",
     [](const MUninstallInfo& i) {
       // The last line would overwrite a title taken from the first two, so the empty file list
       // and the absence of boxes count as well: the skipped lines are neither file names nor
       // unknown keys.
       EXPECT_EQ(i.title, "Real");
       EXPECT_TRUE(i.files.empty());
     },
     {}},
    {"TheLastValueCountsButTheFirstAddedFolder",
     "TITLE=One\r\nTITLE=Two\r\nADDDIR=C:\\First\\\r\nADDDIR=C:\\Second\r\nAPPVERSION=1.0\r\nAPPVERSION=2.0\r\n",
     [](const MUninstallInfo& i) {
       EXPECT_EQ(i.title, "Two");
       EXPECT_EQ(i.addDir, "C:\\First");
       EXPECT_EQ(i.appVersion, "2.0");
     },
     {}},
    {"TheFolderDepthIsItsLeadingNumber",
     "DIRDEPTH=12abc\r\n",
     [](const MUninstallInfo& i) { EXPECT_EQ(i.dirDepth, 12); },
     {}},
    {"AnUnknownKeyIsReportedAndReadingGoesOn",
     "COLOUR=blue\r\nTITLE=After\r\n",
     [](const MUninstallInfo& i) { EXPECT_EQ(i.title, "After"); },
     {kTextBadFile, "COLOUR"}},
    {"TheFileListEndsTheReadingWhenFull",
     sLines(kUninstallListMax + 1, "C:\\f") + "TITLE=Late\r\n",
     [](const MUninstallInfo& i) {
       // One line too many: f0 to f510 fill the 511 places, f511 brings the box and ends the
       // reading, so the title after it is not reached.
       EXPECT_EQ(i.files.size(), static_cast<size_t>(kUninstallListMax));
       EXPECT_EQ(i.files.back(), "C:\\f510");
       EXPECT_FALSE(i.title);
     },
     {kTextNotAllRead}},
    {"AFullShortcutListSkipsTheEntryAndReadsOn",
     sLines(kUninstallListMax + 2, "MENUITEM=m") + "TITLE=Late\r\n",
     [](const MUninstallInfo& i) {
       // Two entries too many give one box each, and the title behind them is still read, unlike
       // with the file list.
       EXPECT_EQ(i.menuItems.size(), static_cast<size_t>(kUninstallListMax));
       EXPECT_EQ(i.title, "Late");
     },
     {kTextNotAllRead, kTextNotAllRead}},
    {"JapaneseValuesArriveInUtf8",
     sj932("TITLE=斬丸\r\nMENUITEM=斬丸　説明書\r\n"),
     [](const MUninstallInfo& i) {
       EXPECT_EQ(i.title, "斬丸");
       EXPECT_EQ(i.menuItems, (Strings{"斬丸　説明書"}));
     },
     {}},
    {"ALineAsLongAsTheBufferIsReadWhole",
     "C:\\" + std::string(kUninstallLineMax - 3, 'x') + "\r\n",
     [](const MUninstallInfo& i) { EXPECT_EQ(i.files.size(), 1u); },
     {}},
    {"AOneByteLongerLineIsRefusedWhole",
     "C:\\" + std::string(kUninstallLineMax - 2, 'x') + "\r\n",
     [](const MUninstallInfo& i) { EXPECT_TRUE(i.files.empty()); },
     {kTextBadFile, "C:\\" + std::string(kUninstallLineMax - 2, 'x')}},
};

class Reading : public UninstallSandbox, public ::testing::WithParamInterface<MReadCase> {};

TEST_P(Reading, FillsTheValuesAndListsAsTheInstallerMeantThem) {
  const MReadCase& c = GetParam();
  vWriteInfo(c.text);
  // Reading is called by itself here, so no removal follows. It must return true even where a line
  // was refused or a list was full; a false result ends the case before the shared gUninstallInfo
  // is looked at.
  ASSERT_TRUE(bOpenInstallationRoot(root.string()));
  ASSERT_TRUE(bReadUninstallInfo(infoPath));
  c.check(gUninstallInfo);
  EXPECT_EQ(boxTexts(), c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Uninstaller, Reading, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UninstallFields, SplitAtRunsOfSeparatorsIntoAtMostTwoTrimmedFields) {
  struct Case {
    const char* text;
    const char* separators;
    int count;
    const char* first;
    const char* second;
  } cases[] = {
      {"a==b", "=", 2, "a", "b"},    {"==a", "=", 1, "a", ""}, {" a , b ,c", ",", 2, "a", "b"},
      {"key=  ", "=", 2, "key", ""}, {"", "=", 0, "", ""},     {"=,=", "=,", 0, "", ""},
  };
  for (const Case& c : cases) {
    // The count can exceed the fields with text: a key followed by = and blanks counts two, the
    // second trimmed to nothing, while ==a counts one, as leading separators open no field. With a
    // count of 0 both shared buffers must be empty, so that nothing of the previous call lingers.
    EXPECT_EQ(iSplitFields(c.text, c.separators), c.count) << c.text;
    EXPECT_EQ(gFieldBuffers[0], c.first) << c.text;
    EXPECT_EQ(gFieldBuffers[1], c.second) << c.text;
  }
  EXPECT_EQ(iLeadingNumber("-3x"), -3);
  EXPECT_EQ(iLeadingNumber("x3"), 0);
  // Too large a number is held at the largest 32-bit int instead of wrapping round.
  EXPECT_EQ(iLeadingNumber("99999999999"), 2147483647);
}

}  // namespace
}  // namespace zmtest
