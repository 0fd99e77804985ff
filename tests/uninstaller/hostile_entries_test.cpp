// The information file is hostile input: whatever it says, nothing outside the
// installation root changes, and nothing inside it that it does not name. Each
// case's lines are read beside a listed canary, whose removal shows that the run
// went through to the end.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "host/common/key_store.h"
#include "host/text.h"
#include "tests/uninstaller/sandbox.h"

namespace zmtest {
namespace {

struct MHostileCase {
  const char* name;
  // The lines (code page 932 bytes, CR LF added); the sandbox folder is given for
  // the lines that name it.
  std::function<std::string(const std::string& base)> lines;
  int reports;  // entries refused and reported
};

// A failing case is named, not dumped as bytes.
void PrintTo(const MHostileCase& c, std::ostream* os) { *os << c.name; }

std::string sLine(const std::string& text) { return text + "\r\n"; }

const MHostileCase kHostileCases[] = {
    {"ParentFromRelative",
     [](const std::string&) { return sLine("..\\..\\outside") + sLine("..\\outside\\sentinel.txt"); }, 2},
    {"ParentFromDrive", [](const std::string&) { return sLine("C:\\a\\..\\..\\outside\\sentinel.txt"); }, 1},
    {"ParentInFolderEntry", [](const std::string&) { return sLine("DIRECTORY=..\\outside\\folder\\"); }, 1},
    {"AbsoluteOutsideTheRoot",
     [](const std::string& base) {
       return sLine(base + "/outside/sentinel.txt") + sLine(base + "/install2/file.txt") +
              sLine(base + "/install/../outside/sentinel.txt");
     },
     3},
    {"EmptyComponent", [](const std::string&) { return sLine("a\\\\b"); }, 1},
    {"NulInsideALine", [](const std::string&) { return sLine(std::string("keep.txt\0\\..\\x", 15)); }, 1},
    // A lax converter would make "bad? .txt" of it.
    {"InvalidCodePage932", [](const std::string&) { return sLine("bad\x81\x20.txt") + sLine("bad\x80.txt"); }, 2},
    // The installer's 260-byte buffer would have taken the tail for a line.
    {"LineLongerThanTheBuffer",
     [](const std::string&) { return sLine("C:\\" + std::string(256, 'x') + "sentinel-inside.txt"); }, 1},
    {"LinkToAnOutsideFolder",
     [](const std::string&) { return sLine("DIRECTORY=C:\\link-to-folder") + sLine("link-to-folder\\inner.txt"); }, 0},
    {"MenuGroupParent", [](const std::string&) { return sLine("MENUGROUP=..") + sLine("MENUITEM=x"); }, 1},
    {"MenuItemParent", [](const std::string&) { return sLine("MENUGROUP=Group") + sLine("MENUITEM=..\\x"); }, 1},
    {"UninstallEntryWithSeparator", [](const std::string&) { return sLine("UNREGISTRY=x\\y"); }, 1},
    {"ApplicationKeyWithSeparator",
     [](const std::string&) { return sLine("APPREGISTRY=a\\b") + sLine("APPVERSION=1.0"); }, 1},
    {"TheRootItself", [](const std::string& base) { return sLine("DIRECTORY=C:\\") + sLine(base + "/install"); }, 2},
};

class HostileEntries : public UninstallSandbox, public ::testing::WithParamInterface<MHostileCase> {};

TEST_P(HostileEntries, ChangeNothingOutsideTheRootOrUnlistedInsideIt) {
  const MHostileCase& c = GetParam();
  // Keys a hostile name could reach.
  host::KeyStore& keys = sh().keyStore();
  ASSERT_TRUE(keys.create(host::RegistryRoot::LocalMachine, "SOFTWARE\\VEXA\\a\\b\\1.0"));
  ASSERT_TRUE(
      keys.create(host::RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\x\\y"));
  vWriteInfo(c.lines(base.string()) + sLine("C:\\canary.txt"));
  const MSnapshot outside = snapshotOutside();
  const MSnapshot inside = snapshotInside({"install/canary.txt"});

  vRunUninstaller();

  EXPECT_FALSE(bExists("install/canary.txt")) << "the run did not reach the removal";
  const MSnapshot outsideAfter = snapshotOutside();
  const MSnapshot insideAfter = snapshotInside();
  EXPECT_EQ(outsideAfter, outside) << sSnapshotDifference(outside, outsideAfter);
  EXPECT_EQ(insideAfter, inside) << sSnapshotDifference(inside, insideAfter);
  EXPECT_EQ(iBadEntryReports(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(Uninstaller, HostileEntries, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

using UninstallerLinks = UninstallSandbox;

TEST_F(UninstallerLinks, AListedLinkIsRemovedAndItsTargetKept) {
  vWriteInfo("C:\\link-to-sentinel\r\n");
  const MSnapshot outside = snapshotOutside();
  const MSnapshot inside = snapshotInside({"install/link-to-sentinel"});

  vRunUninstaller();

  EXPECT_FALSE(bExists("install/link-to-sentinel"));
  EXPECT_EQ(snapshotOutside(), outside);
  EXPECT_EQ(snapshotInside(), inside);
  std::ifstream in(base / "outside/sentinel.txt");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "sentinel");
}

using RefusedEntries = UninstallSandbox;

TEST_F(RefusedEntries, AnInvalidLineIsReportedAsItStoodNotWithReplacements) {
  vWriteInfo("bad\x81\x20.txt\r\n");
  vRunUninstaller();
  ASSERT_EQ(sh().messageBoxes().size(), 2u);
  EXPECT_EQ(sh().messageBoxes()[1].text, "bad\x81\x20.txt");
}

// A name whose second byte is 0x5C is one name: the bytes before it are no folder,
// and a neighbour called by them stays.
using CodePage932Names = UninstallSandbox;

TEST_F(CodePage932Names, ATrailByteOf5CStaysInsideItsCharacter) {
  const std::string hyou = "表";  // 0x95 0x5C in code page 932
  ASSERT_EQ(sj932(hyou), "\x95\x5C");
  vPutFile("install/sub1/" + hyou);
  vPutFile("install/sub1/\x95");
  vPutFile("install/sub2/" + hyou + "a.txt");
  vPutFile("install/sub2/\x95/a.txt");
  vWriteInfo("sub1\\" + sj932(hyou) + "\r\nsub2\\" + sj932(hyou) + "a.txt\r\n");
  const MSnapshot inside = snapshotInside({"install/sub1/" + hyou, "install/sub2/" + hyou + "a.txt"});

  vRunUninstaller();

  EXPECT_FALSE(bExists("install/sub1/" + hyou));
  EXPECT_FALSE(bExists("install/sub2/" + hyou + "a.txt"));
  const MSnapshot after = snapshotInside();
  EXPECT_EQ(after, inside) << sSnapshotDifference(inside, after);
  EXPECT_EQ(iBadEntryReports(), 0);
}

}  // namespace
}  // namespace zmtest
