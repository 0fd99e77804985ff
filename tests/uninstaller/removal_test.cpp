// The removal of keys, files, folders and the Start-menu group, seen in the key
// store and on disk after the program ran.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/key_store.h"
#include "host/text.h"
#include "tests/uninstaller/sandbox.h"

namespace zmtest {
namespace {

using host::RegistryRoot;

constexpr RegistryRoot LM = RegistryRoot::LocalMachine;
constexpr RegistryRoot CU = RegistryRoot::CurrentUser;

struct MKey {
  RegistryRoot root;
  std::string path;
};

// Must stand before kKeyCases, whose initialisers append to it: objects of one file are
// initialised in the order of their definitions.
const std::string kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The seeded keys are laid down before the run; kept and gone may also name parents that came into
// being with them, such as SOFTWARE\VEXA above Game\1.0.
struct MKeyCase {
  const char* name;
  const char* info;
  std::vector<MKey> seeded;
  std::vector<MKey> kept;
  std::vector<MKey> gone;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const MKeyCase& c, std::ostream* os) { *os << c.name; }

// The removal climbs from the version to the application to VEXA and stops at a key that still has
// sub-keys, separately under each root. In the second case LocalMachine keeps Game because of 2.0,
// while under CurrentUser, where 1.0 stood alone, the climb takes VEXA too.
const MKeyCase kKeyCases[] = {
    {"VersionThenApplicationThenBaseUnderBothRoots",
     "APPREGISTRY=Game\r\nAPPVERSION=1.0\r\n",
     {{LM, "SOFTWARE\\VEXA\\Game\\1.0"}, {CU, "Software\\VEXA\\Game\\1.0"}},
     {{LM, "SOFTWARE"}, {CU, "Software"}},
     {{LM, "SOFTWARE\\VEXA\\Game"}, {LM, "SOFTWARE\\VEXA"}, {CU, "Software\\VEXA\\Game"}, {CU, "Software\\VEXA"}}},
    {"AnotherVersionKeepsTheApplicationAndTheBase",
     "APPREGISTRY=Game\r\nAPPVERSION=1.0\r\n",
     {{LM, "SOFTWARE\\VEXA\\Game\\1.0"}, {LM, "SOFTWARE\\VEXA\\Game\\2.0"}, {CU, "Software\\VEXA\\Game\\1.0"}},
     {{LM, "SOFTWARE\\VEXA\\Game\\2.0"}},
     {{LM, "SOFTWARE\\VEXA\\Game\\1.0"}, {CU, "Software\\VEXA"}}},
    {"AnotherApplicationKeepsTheBase",
     "APPREGISTRY=Game\r\nAPPVERSION=1.0\r\n",
     {{LM, "SOFTWARE\\VEXA\\Game\\1.0"}, {CU, "Software\\VEXA\\Game\\1.0"}, {CU, "Software\\VEXA\\Other"}},
     {{CU, "Software\\VEXA\\Other"}},
     {{LM, "SOFTWARE\\VEXA"}, {CU, "Software\\VEXA\\Game"}}},
    {"WithoutAVersionTheApplicationGoesAtOnce",
     "APPREGISTRY=Game\r\n",
     {{LM, "SOFTWARE\\VEXA\\Game"}, {CU, "Software\\VEXA\\Game"}},
     {{LM, "SOFTWARE"}, {CU, "Software"}},
     {{LM, "SOFTWARE\\VEXA"}, {CU, "Software\\VEXA"}}},
    // Deleting it at once would take sub-keys with it that nobody named.
    {"WithoutAVersionAnApplicationWithSubkeysStays",
     "APPREGISTRY=Game\r\n",
     {{LM, "SOFTWARE\\VEXA\\Game\\1.0"}},
     {{LM, "SOFTWARE\\VEXA\\Game\\1.0"}},
     {}},
    {"TheUninstallEntryGoesAndItsParentStays",
     "UNREGISTRY=Game\r\n",
     {{LM, kUninstall + "\\Game"}, {LM, kUninstall + "\\Other"}},
     {{LM, kUninstall + "\\Other"}},
     {{LM, kUninstall + "\\Game"}}},
    // The key built from a missing entry name would be the Uninstall key itself.
    {"WithoutAnEntryNameTheUninstallKeyStays",
     "APPREGISTRY=Game\r\n",
     {{LM, kUninstall}, {LM, "SOFTWARE\\VEXA\\Game"}},
     {{LM, kUninstall}},
     {{LM, "SOFTWARE\\VEXA\\Game"}}},
};

class KeyRemoval : public UninstallSandbox, public ::testing::WithParamInterface<MKeyCase> {};

TEST_P(KeyRemoval, RemovesWhatWasNamedAndNothingThatHoldsMore) {
  const MKeyCase& c = GetParam();
  host::KeyStore& keys = sh().keyStore();
  // Each key holds a value, which goes with it.
  for (const MKey& k : c.seeded) ASSERT_TRUE(keys.setValue(k.root, k.path, "Path", "C:\\VEXA")) << k.path;
  // A neighbour of VEXA that no case names. CurrentUser gets none, so where VEXA goes there and
  // Software is listed as kept, the climb must stop below Software even though nothing is left in
  // it.
  ASSERT_TRUE(keys.create(LM, "SOFTWARE\\Other"));
  vWriteInfo(c.info);

  vRunUninstaller();

  for (const MKey& k : c.kept) EXPECT_TRUE(keys.exists(k.root, k.path)) << "lost: " << k.path;
  for (const MKey& k : c.gone) EXPECT_FALSE(keys.exists(k.root, k.path)) << "left: " << k.path;
  EXPECT_TRUE(keys.exists(LM, "SOFTWARE\\Other"));
  // Parents created on the way were given no Path value, so the value is compared just for kept
  // keys that were seeded themselves: in the second case that is 2.0.
  for (const MKey& k : c.kept) {
    for (const MKey& seeded : c.seeded) {
      if (seeded.root == k.root && seeded.path == k.path) {
        EXPECT_EQ(keys.value(k.root, k.path, "Path"), "C:\\VEXA") << k.path;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Uninstaller, KeyRemoval, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

using MenuRemoval = UninstallSandbox;

TEST_F(MenuRemoval, AGroupStillHoldingOtherFilesStaysWithoutANotice) {
  vPutFile("system/Programs/VEXA/Game.lnk");
  vPutFile("system/Programs/VEXA/Manual.lnk");
  vPutFile("system/Programs/VEXA/Other.lnk");
  // Missing names a shortcut that is not on disk; it must raise no notice.
  vWriteInfo("MENUGROUP=VEXA\r\nMENUITEM=Game\r\nMENUITEM=Manual\r\nMENUITEM=Missing\r\n");

  vRunUninstaller();

  EXPECT_FALSE(bExists("system/Programs/VEXA/Game.lnk"));
  EXPECT_FALSE(bExists("system/Programs/VEXA/Manual.lnk"));
  EXPECT_TRUE(bExists("system/Programs/VEXA/Other.lnk"));
  const auto& notices = sh().shellChanges();
  // A wrong count has to end the test here, because the lines below index the list.
  ASSERT_EQ(notices.size(), 2u);  // one for each shortcut that went, none for the group
  EXPECT_EQ(notices[0].change, host::ShellChange::ItemDeleted);
  EXPECT_EQ(notices[0].path, (programs / "VEXA/Game.lnk").string());
  EXPECT_EQ(notices[1].path, (programs / "VEXA/Manual.lnk").string());
}

TEST_F(MenuRemoval, AnEmptiedGroupGoesAndTheShellHearsOfIt) {
  vPutFile("system/Programs/VEXA/Game.lnk");
  vWriteInfo("menugroup = VEXA\r\nMenuItem=Game\r\n");

  vRunUninstaller();

  EXPECT_FALSE(bExists("system/Programs/VEXA"));
  const auto& notices = sh().shellChanges();
  ASSERT_EQ(notices.size(), 2u);
  // The group's notice follows its shortcut's, since the folder can go only after Game.lnk has
  // left it empty.
  EXPECT_EQ(notices[1].change, host::ShellChange::FolderRemoved);
  EXPECT_EQ(notices[1].path, (programs / "VEXA").string());
}

using FileRemoval = UninstallSandbox;

TEST_F(FileRemoval, FilesThenFoldersThenTheAddedFolderEachAsNamed) {
  vPutFile("install/Data/Sub/one.kdx");
  vPutFile("install/Data/two.kdx");
  vPutFile("install/Save/slot.kdx");  // not listed: its folder stays
  vPutFolder("install/Extra");
  vPutFolder("install/Empty");
  vWriteInfo(
      "[Files]\r\n"
      "C:\\data\\SUB\\ONE.KDX\r\n"  // letter case as the installer wrote it
      "\\Data\\two.kdx, 1024, 0\r\n"
      "DIRECTORY=C:\\Data\\Sub\\\r\n"
      "DIRECTORY=C:\\Data\r\n"
      "DIRECTORY=C:\\Save\\\r\n"
      "DIRECTORY=C:\\Empty/\r\n"
      "ADDDIR=C:\\Extra\\\r\n"
      "ADDDIR=C:\\keep.txt\r\n");  // only the first counts
  // The paths given here are left out of the picture taken before the run, which makes it the
  // state the run must leave. If something else inside the root vanishes, such as Save with its
  // unlisted file, the comparison below fails.
  const MSnapshot inside = snapshotInside({"install/Data", "install/Data/Sub", "install/Data/Sub/one.kdx",
                                           "install/Data/two.kdx", "install/Extra", "install/Empty"});

  vRunUninstaller();

  const MSnapshot after = snapshotInside();
  EXPECT_EQ(after, inside) << sSnapshotDifference(inside, after);
  EXPECT_TRUE(bExists("install/Save/slot.kdx"));
  // Other letter case, a missing drive, a closing slash and a repeated ADDDIR are accepted forms,
  // so none of these lines may be reported as a refused entry.
  EXPECT_EQ(iBadEntryReports(), 0);
}

}  // namespace
}  // namespace zmtest
