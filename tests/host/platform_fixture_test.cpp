#include <gtest/gtest.h>

#include <filesystem>

#include "host/text.h"
#include "tests/support/platform_test.h"

namespace {

class FixtureTest : public zmtest::PlatformTest {};

// What one test leaves behind never reaches the next: every set-up brings a new host
// with its own folder and clock, and the old folder is gone.
TEST_F(FixtureTest, EachSetUpStartsAfresh) {
  ASSERT_TRUE(host::installed());
  const std::filesystem::path firstRoot = sh().root();
  sh().advance(1000);
  sh().queueKey(host::VK_F1);
  sh().messageBox("c", "t", host::MessageBoxButtons::Ok);

  TearDown();
  EXPECT_FALSE(host::installed());
  SetUp();

  EXPECT_EQ(sh().milliseconds(), 0u);
  EXPECT_EQ(sh().pendingEvents(), 0u);
  EXPECT_TRUE(sh().messageBoxes().empty());
  EXPECT_NE(sh().root(), firstRoot);
  EXPECT_TRUE(std::filesystem::is_directory(sh().root()));
  EXPECT_FALSE(std::filesystem::exists(firstRoot));
}

TEST_F(FixtureTest, SjGivesShiftJisBytes) {
  EXPECT_EQ(zmtest::sj("国①ｱ"), "\x8d\x91\x87\x40\xb1");
  EXPECT_EQ(host::sjisToUtf8(zmtest::sj("実行エラー")), "実行エラー");
}

}  // namespace
