// The key store that stands in for the registry: keys found in any letter case,
// sub-keys counted from 0, deletion that never takes more than the key named, and
// a file that a person or another program may have written.

#include "host/common/key_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/scripted/scripted_host.h"

namespace {

using host::KeyStore;
using host::RegistryEnum;
using host::RegistryRoot;

constexpr RegistryRoot LM = RegistryRoot::LocalMachine;
constexpr RegistryRoot CU = RegistryRoot::CurrentUser;

// Each test starts with no registry.txt, which reads as an empty store, not a broken one. folder
// stands before store, since the file's path comes from it.
class KeyStoreTest : public ::testing::Test {
 protected:
  host::ScriptedHost folder;  // for its temporary folder
  KeyStore store{folder.root() / "registry.txt"};
};

TEST_F(KeyStoreTest, KeysAreFoundInAnyCaseAndTheirParentsExist) {
  EXPECT_FALSE(store.exists(LM, "SOFTWARE\\VEXA"));
  EXPECT_TRUE(store.exists(LM, ""));  // the root itself
  ASSERT_TRUE(store.create(LM, "SOFTWARE\\VEXA\\Game\\1.0"));
  EXPECT_TRUE(store.exists(LM, "software\\vexa\\GAME\\1.0"));
  EXPECT_TRUE(store.exists(LM, "SOFTWARE\\VEXA"));
  EXPECT_FALSE(store.exists(CU, "SOFTWARE\\VEXA"));  // the other root
  // A key matches by whole components; "1" is only the beginning of "1.0".
  EXPECT_FALSE(store.exists(LM, "SOFTWARE\\VEXA\\Game\\1"));
  // Empty components are refused, and so is a tab, which separates names from values in the file.
  for (const char* bad : {"SOFTWARE\\\\VEXA", "SOFTWARE\\", "\\SOFTWARE", "A\tB"}) {
    EXPECT_FALSE(store.create(LM, bad)) << bad;
    EXPECT_FALSE(store.exists(LM, bad)) << bad;
  }
}

TEST_F(KeyStoreTest, SubkeysCountFromZeroInTheStoresOrder) {
  ASSERT_TRUE(store.create(CU, "Software\\VEXA\\First"));
  // One call makes both Second and Deeper, yet only direct sub-keys are counted, so Deeper gets no
  // index under VEXA.
  ASSERT_TRUE(store.create(CU, "Software\\VEXA\\Second\\Deeper"));
  std::string name;
  EXPECT_EQ(store.subkey(CU, "software\\vexa", 0, name), RegistryEnum::Found);
  EXPECT_EQ(name, "First");
  EXPECT_EQ(store.subkey(CU, "Software\\VEXA", 1, name), RegistryEnum::Found);
  EXPECT_EQ(name, "Second");
  // NoMoreItems means that the key exists but has no sub-key at that index; a missing key gives
  // Failed.
  EXPECT_EQ(store.subkey(CU, "Software\\VEXA", 2, name), RegistryEnum::NoMoreItems);
  EXPECT_EQ(store.subkey(CU, "Software\\VEXA\\First", 0, name), RegistryEnum::NoMoreItems);
  EXPECT_EQ(store.subkey(CU, "Software\\Missing", 0, name), RegistryEnum::Failed);
  EXPECT_EQ(store.subkey(CU, "", 0, name), RegistryEnum::Found);
  EXPECT_EQ(name, "Software");
}

TEST_F(KeyStoreTest, DeletingTakesTheKeyWithItsValuesAndNeverMore) {
  ASSERT_TRUE(store.setValue(LM, "SOFTWARE\\VEXA\\Game", "Path", "C:\\VEXA"));
  ASSERT_TRUE(store.create(LM, "SOFTWARE\\VEXA\\Game\\1.0"));
  EXPECT_FALSE(store.remove(LM, "SOFTWARE\\VEXA\\Game"));  // it has a sub-key
  // The refused deletion left the value in place, and value names, like keys, are found in any
  // case.
  EXPECT_EQ(store.value(LM, "SOFTWARE\\VEXA\\Game", "path"), "C:\\VEXA");
  EXPECT_FALSE(store.remove(LM, ""));
  EXPECT_FALSE(store.remove(LM, "SOFTWARE\\VEXA\\Other"));
  EXPECT_TRUE(store.remove(LM, "SOFTWARE\\VEXA\\GAME\\1.0"));
  EXPECT_TRUE(store.remove(LM, "SOFTWARE\\VEXA\\Game"));
  EXPECT_FALSE(store.exists(LM, "SOFTWARE\\VEXA\\Game"));
  EXPECT_TRUE(store.exists(LM, "SOFTWARE\\VEXA"));
  // Made again, the key has no value left over.
  ASSERT_TRUE(store.create(LM, "SOFTWARE\\VEXA\\Game"));
  EXPECT_FALSE(store.value(LM, "SOFTWARE\\VEXA\\Game", "Path"));
}

TEST_F(KeyStoreTest, AFileWrittenByHandIsReadAsItMeans) {
  // A line that starts with a tab holds a value of the key line before it, as name, tab, value;
  // the first one has no key to belong to. The lines end in CR LF, but the expected values carry
  // no CR. Game appears twice and its parts must merge: Path comes from the first, Version from
  // the second.
  std::ofstream(store.file(), std::ios::binary) << "\tstray\tvalue\r\n"
                                                   "HKEY_LOCAL_MACHINE\\SOFTWARE\\VEXA\\Game\r\n"
                                                   "\tPath\tC:\\VEXA\r\n"
                                                   "\r\n"
                                                   "HKEY_CURRENT_USER\\Software\\VEXA\r\n"
                                                   "HKEY_LOCAL_MACHINE\\SOFTWARE\\VEXA\\Game\r\n"
                                                   "\tVersion\t1.0\r\n";
  EXPECT_TRUE(store.exists(LM, "SOFTWARE"));
  EXPECT_EQ(store.value(LM, "SOFTWARE\\VEXA\\Game", "Path"), "C:\\VEXA");
  EXPECT_EQ(store.value(LM, "SOFTWARE\\VEXA\\Game", "Version"), "1.0");
  EXPECT_TRUE(store.exists(CU, "Software\\VEXA"));
  std::string name;
  // Game was named twice but is one sub-key, so index 1 is past the end.
  EXPECT_EQ(store.subkey(LM, "SOFTWARE\\VEXA", 1, name), RegistryEnum::NoMoreItems);
  // What one deletion writes back keeps everything else.
  ASSERT_TRUE(store.remove(CU, "Software\\VEXA"));
  EXPECT_EQ(store.value(LM, "SOFTWARE\\VEXA\\Game", "Version"), "1.0");
  // The file never gave Software a line of its own; it was there only as the parent of VEXA and
  // must outlive it.
  EXPECT_TRUE(store.exists(CU, "Software"));
}

TEST_F(KeyStoreTest, AStoreThatCannotBeReadHasNoKeysAndTakesNoChange) {
  std::filesystem::create_directories(store.file());  // a folder where the file should be
  std::string name;
  EXPECT_FALSE(store.exists(LM, "SOFTWARE"));
  EXPECT_EQ(store.subkey(LM, "", 0, name), RegistryEnum::Failed);
  // Refusing the change keeps a store that could not be read from being replaced by a nearly empty
  // one.
  EXPECT_FALSE(store.create(LM, "SOFTWARE"));
}

}  // namespace
