// Start-up and shut-down of the platform layer, and the allocation-failure handler.

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "host/host.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "tests/support/platform_test.h"

namespace {

constexpr intptr_t kWindow = 1;

class SystemTest : public zmtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    sh().createMainWindow("test");
    ASSERT_EQ(iRegisterWindow(kWindow, 768, 512, true), 0);
  }
  void TearDown() override {
    PlatformTest::TearDown();
    std::set_new_handler(nullptr);
  }

  // Runs a shut-down, which never returns, and gives its exit code.
  static int32_t iShutDownCode(int32_t code, bool freeSurfaces) {
    try {
      gSystem.vShutDown(code, freeSurfaces);
    } catch (const MProgramExit& e) {
      return e.code;
    }
    ADD_FAILURE() << "vShutDown returned";
    return -1;
  }
};

void vOtherHandler() { throw std::bad_alloc(); }

TEST_F(SystemTest, StartUpRecordsEveryFacilityAndInstallsTheHandler) {
  std::set_new_handler(vOtherHandler);
  ASSERT_TRUE(gSystem.bStartUp());
  EXPECT_EQ(gSystem.capabilities, 0x0E16u);
  EXPECT_NE(std::get_new_handler(), nullptr);
  EXPECT_NE(std::get_new_handler(), vOtherHandler);
  EXPECT_EQ(gSystem.previousHandler, vOtherHandler);
  // The drawing context was reset: the surface exists and is cleared.
  ASSERT_NE(pPixelAddress(0, 0), nullptr);
  EXPECT_EQ(*pPixelAddress(767, 511), 16);
}

TEST_F(SystemTest, DriveTableAndFirstRemovableDrive) {
  using host::DriveType;
  // Only the installation's fixed drive C.
  ASSERT_TRUE(gSystem.bStartUp());
  EXPECT_EQ(gSystem.firstRemovableDrive, 0);
  EXPECT_EQ(gSystem.driveTable[3], 1);
  EXPECT_EQ(gSystem.driveTable[0], 1);  // the current drive's entry
  EXPECT_EQ(gSystem.driveTable[1], -1);
  EXPECT_EQ(gSystem.driveTable[26], -1);

  vResetPlatformForTest();
  sh().setDriveTypes({DriveType::Fixed, DriveType::NoRoot, DriveType::Removable,
                      DriveType::Fixed, DriveType::CdRom, DriveType::Removable});
  ASSERT_EQ(iRegisterWindow(kWindow, 768, 512, true), 0);
  ASSERT_TRUE(gSystem.bStartUp());
  EXPECT_EQ(gSystem.firstRemovableDrive, 2);
  EXPECT_EQ(gSystem.driveTable[2], 0);
  EXPECT_EQ(gSystem.driveTable[4], 1);
  EXPECT_EQ(gSystem.driveTable[5], 0);
}

TEST_F(SystemTest, FailedDisplayLeavesItsBitClearAndShutDownTouchesNoSurface) {
  // A surface that never got its size cannot get a bitmap.
  gSurfaces[0].width = -1;
  EXPECT_FALSE(gSystem.bStartUp());
  EXPECT_EQ(gSystem.capabilities, 0x0416u);
  const int presents = sh().presentCount();
  EXPECT_EQ(iShutDownCode(1, true), 1);
  EXPECT_EQ(sh().presentCount(), presents);  // nothing was cleared onto the window
  EXPECT_FALSE(sh().mainWindowExists());
}

TEST_F(SystemTest, ShutDownWithoutTheDisplayBitLeavesTheSurfacesAsTheyAre) {
  ASSERT_TRUE(gSystem.bStartUp());
  gSystem.capabilities &= ~CAP_DISPLAY;
  *pPixelAddress(5, 5) = 27;
  // Without a window there is no destruction message to free them either.
  sh().destroyMainWindow();
  const int presents = sh().presentCount();
  EXPECT_EQ(iShutDownCode(1, true), 1);
  ASSERT_NE(gSurfaces[0].bits, nullptr);
  EXPECT_EQ(*pPixelAddress(5, 5), 27);
  EXPECT_EQ(sh().presentCount(), presents);
}

TEST_F(SystemTest, ShutDownClearsTheDisplayRestoresTheHandlerAndEnds) {
  std::set_new_handler(vOtherHandler);
  ASSERT_TRUE(gSystem.bStartUp());
  *pPixelAddress(5, 5) = 27;
  iCopySurfaceToWindow(0, 0, 0, 768, 512);
  ASSERT_EQ(sh().framePixel(5, 5), 27);
  EXPECT_EQ(iShutDownCode(3, true), 3);
  EXPECT_EQ(sh().framePixel(5, 5), 16);
  EXPECT_EQ(std::get_new_handler(), vOtherHandler);
  EXPECT_FALSE(sh().mainWindowExists());
  EXPECT_EQ(gSurfaces[0].bits, nullptr);
  EXPECT_TRUE(bExiting());
}

size_t gBoxesAtDestroy = 0;
int gHookCalls = 0;
intptr_t iNoteDestroy(intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == MSG_DESTROY) gBoxesAtDestroy = host::scripted().messageBoxes().size();
  return iSurfaceWindowProc(window, message, wparam, lparam);
}
int32_t iCountingHook(size_t) {
  ++gHookCalls;
  return 0;
}

TEST_F(SystemTest, AllocationFailureIsRetriedABoundedNumberOfTimesThenEndsInOrder) {
  ASSERT_TRUE(gSystem.bStartUp());
  gSystem.allocationHook = iCountingHook;
  gHookCalls = 0;
  gBoxesAtDestroy = 0;
  gWindowProc = iNoteDestroy;
  std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  // What operator new does while the memory stays short: ask the handler, try again.
  for (int32_t i = 0; i < kAllocationRetries; ++i) handler();
  EXPECT_EQ(gHookCalls, kAllocationRetries);
  EXPECT_TRUE(sh().messageBoxes().empty());
  try {
    handler();
    FAIL() << "the retries did not end";
  } catch (const MProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(sh().messageBoxes().size(), 1u);
  EXPECT_EQ(sh().messageBoxes()[0].caption,
            zmtest::sj("Ormadan　Koridan for Windows95 - 実行エラー"));
  EXPECT_EQ(sh().messageBoxes()[0].text, zmtest::sj("メモリの確保に失敗しました"));
  EXPECT_EQ(gBoxesAtDestroy, 1u);  // the message first, then the window goes
  EXPECT_FALSE(sh().mainWindowExists());
}

// One allocation failing `times` in a row: the runtime calls the handler from one
// frame for each retry.
[[gnu::noinline]] void vFailInARow(std::new_handler handler, int32_t times) {
  for (int32_t i = 0; i < times; ++i) handler();
}

// The same for an allocation made elsewhere, deeper in the stack.
[[gnu::noinline]] void vFailInARowElsewhere(std::new_handler handler, int32_t times) {
  volatile char depth[256] = {};
  vFailInARow(handler, times);
  depth[0] = depth[1];
}

// Allocations that went through after a few retries do not use up the retries of a
// later one: each gets its own count.
TEST_F(SystemTest, EachAllocationHasItsOwnRetries) {
  ASSERT_TRUE(gSystem.bStartUp());
  gSystem.allocationHook = iCountingHook;
  gHookCalls = 0;
  std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  for (int32_t round = 0; round < 3; ++round) {
    vFailInARow(handler, kAllocationRetries);
    vFailInARowElsewhere(handler, kAllocationRetries);
  }
  EXPECT_EQ(gHookCalls, 6 * kAllocationRetries);
  EXPECT_TRUE(sh().messageBoxes().empty());
  EXPECT_TRUE(sh().mainWindowExists());
  // A later allocation still has all its retries, and no more.
  EXPECT_THROW(vFailInARow(handler, kAllocationRetries + 1), MProgramExit);
  EXPECT_EQ(gHookCalls, 7 * kAllocationRetries + 1);
  ASSERT_EQ(sh().messageBoxes().size(), 1u);
  EXPECT_EQ(sh().messageBoxes()[0].text, zmtest::sj("メモリの確保に失敗しました"));
}

}  // namespace
