// Start-up and shut-down of the platform layer: creates the surfaces and resets the
// drawing context, records present facilities in a capability word, builds the
// drive table, installs the allocation-failure handler, and at the end clears and
// frees the display and leaves the program with an exit code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

enum ECapability : uint32_t {
  CAP_ALWAYS_2 = 0x0002,
  CAP_ALWAYS_4 = 0x0004,
  CAP_ALWAYS_10 = 0x0010,
  CAP_SURFACES_EXIST = 0x0200,
  CAP_POINTER = 0x0400,
  CAP_DISPLAY = 0x0800,
  CAP_EXTRA_DEVICE = 0x1000,
  CAP_TIMER = 0x2000,
};

// Retries of one allocation before the handler gives up and ends the program in order.
constexpr int32_t kAllocationRetries = 8;

class MSystem {
 public:
  bool bStartUp();
  [[noreturn]] void vShutDown(int32_t code, bool freeSurfaces);

  uint32_t capabilities = 0;
  std::new_handler previousHandler = nullptr;
  int32_t (*allocationHook)(size_t size) = nullptr;
  int32_t driveTable[27] = {};
  int32_t firstRemovableDrive = 0;
  int32_t tickCounters[2] = {};
};
extern MSystem gSystem;

int32_t iOnAllocationFailure(size_t size);

// The calendar date (month 1..12) and the time of day where the player is.
struct MLocalTime {
  int32_t year = 0;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};
MLocalTime pLocalTime();
// Writes a line to the debugger output (the host's log), for reports no player sees.
void vDebugOutput(const char* text);
int32_t iPointerDeviceStub();
int32_t iPointerDeviceEndStub();
int32_t iPointerRangeXStub();
int32_t iPointerRangeYStub();
int32_t iExtraDeviceStub();
int32_t iInstallTimerStub();
void vRemoveTimerStub();
void vTimerTick();

// Resets every platform global to its state at program start, for tests.
void vResetPlatformForTest();
