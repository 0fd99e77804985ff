// The locks that stand in for the system's own: one program holds a lock at a
// time, and another can tell without taking it or making its file.

#include "host/common/system_places.h"

#include <gtest/gtest.h>

#include "host/scripted/scripted_host.h"

namespace {

TEST(SystemLocks, OneHolderAtATimeAndAProbeChangesNothing) {
  host::ScriptedHost sandbox;  // for its temporary folder
  const auto folder = sandbox.root() / "locks";
  EXPECT_FALSE(host::lockFileHeld(folder / "unVEXAMutex"));
  EXPECT_FALSE(std::filesystem::exists(folder));  // the probe made nothing

  host::HeldLocks first, second;
  ASSERT_TRUE(first.take(folder, "unVEXAMutex"));
  EXPECT_TRUE(first.take(folder, "unVEXAMutex"));  // its holder may ask again
  EXPECT_TRUE(host::lockFileHeld(folder / "unVEXAMutex"));
  EXPECT_FALSE(second.take(folder, "unVEXAMutex"));
  EXPECT_TRUE(second.take(folder, "other"));

  first.release("unVEXAMutex");
  EXPECT_FALSE(host::lockFileHeld(folder / "unVEXAMutex"));
  EXPECT_TRUE(second.take(folder, "unVEXAMutex"));
}

TEST(SystemPlaces, TheProgramKnowsItsOwnPath) {
  std::string path;
  ASSERT_TRUE(host::runningProgramPath(path));
  EXPECT_TRUE(path.starts_with('/'));
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
