// Start-up and shut-down of the platform layer.
//
// The capability word keeps the bits of the library's older design (pointer driver,
// extra device, timer interrupt) so that it reads the same as it always has; those
// devices are stubs with fixed answers.

#include "platform/system.h"

#include <exception>
#include <string>

#include "host/host.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/file.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"

MSystem gSystem;

namespace {

constexpr const char* kErrorCaption = "Ormadan　Koridan for Windows95 - 実行エラー";
constexpr const char* kNoMemory = "メモリの確保に失敗しました";

int32_t gAllocationFailures = 0;     // failures in a row of the allocation being retried
const void* gRetryFrame = nullptr;   // the frame the runtime retries that allocation from
bool gAllocationFatal = false;       // the handler is already ending the program
uint32_t gExtraDeviceFlags = 0;

// Shows the message and ends the program in order. The texts were converted at
// start-up, so nothing here needs memory before the box; should the box itself
// fail for want of memory, the program still ends.
[[noreturn]] void vEndForWantOfMemory() {
  gAllocationFatal = true;
  try {
    if (host::installed()) {
      host::get().messageBox(SJ(kErrorCaption), SJ(kNoMemory), host::MessageBoxButtons::Ok);
    }
  } catch (const std::bad_alloc&) {
  }
  vExitProgram(1);
}

// The form the C++ runtime calls: returning asks for another try. The runtime retries
// one allocation in a loop that calls from one frame every time; a call from another
// frame belongs to a later allocation (the earlier one went through, or the program
// would have ended), whose failures are counted afresh.
void vNewHandler() {
  const void* frame = __builtin_frame_address(0);
  if (frame != gRetryFrame) {
    gRetryFrame = frame;
    gAllocationFailures = 0;
  }
  iOnAllocationFailure(0);
}

}  // namespace

bool MSystem::bStartUp() {
  capabilities = CAP_ALWAYS_2 | CAP_ALWAYS_4;

  if (iCreateSurfaces() == 0) {
    gDrawContext.vReset();
    capabilities |= CAP_DISPLAY;
  }
  if (iPointerDeviceStub() != 0) capabilities |= CAP_POINTER;
  // A second request finds the surfaces made by the first.
  if (iCreateSurfaces() == 0) capabilities |= CAP_SURFACES_EXIST;
  if (iExtraDeviceStub() != 0) capabilities |= CAP_EXTRA_DEVICE;
  capabilities |= CAP_ALWAYS_10;

  firstRemovableDrive = 0;
  for (int32_t drive = 1; drive <= 26; ++drive) {
    driveTable[drive] = iDriveType(drive);
    if (driveTable[drive] == 0 && firstRemovableDrive == 0) firstRemovableDrive = drive;
  }
  const int32_t current = iCurrentDrive();
  driveTable[0] = current >= 1 && current <= 26 ? driveTable[current] : iDriveType(0);

  // The fatal path must not need memory: convert its texts now.
  SJ(kErrorCaption);
  SJ(kNoMemory);
  allocationHook = nullptr;
  gAllocationFailures = 0;
  gRetryFrame = nullptr;
  gAllocationFatal = false;
  previousHandler = std::set_new_handler(vNewHandler);

  tickCounters[0] = 0;
  tickCounters[1] = 0;
  if (iInstallTimerStub() != 0) capabilities |= CAP_TIMER;

  const uint32_t needed = CAP_SURFACES_EXIST | CAP_POINTER | CAP_DISPLAY;
  return (capabilities & needed) == needed;
}

void MSystem::vShutDown(int32_t code, bool freeSurfaces) {
  vRemoveTimerStub();
  if (std::get_new_handler() == vNewHandler) std::set_new_handler(previousHandler);
  if (capabilities & CAP_POINTER) iPointerDeviceEndStub();
  if (capabilities & CAP_DISPLAY) {
    vClearSurface();
    if (freeSurfaces) vFreeSurfaces();
  }
  vExitProgram(code);
}

int32_t iOnAllocationFailure(size_t size) {
  // Retrying helps only when something gave memory back; without that the same
  // request fails for ever, so the failures of one allocation in a row are counted
  // and the program ends after the last retry.
  if (gAllocationFatal) throw std::bad_alloc();
  if (gSystem.allocationHook) gSystem.allocationHook(size);
  if (++gAllocationFailures > kAllocationRetries) vEndForWantOfMemory();
  return 1;
}

int32_t iPointerDeviceStub() { return -1; }
int32_t iPointerDeviceEndStub() { return 0; }
int32_t iPointerRangeXStub() { return 0; }
int32_t iPointerRangeYStub() { return 0; }

int32_t iExtraDeviceStub() {
  gExtraDeviceFlags = 0;
  return 0;
}

int32_t iInstallTimerStub() { return 0; }
void vRemoveTimerStub() {}
void vTimerTick() { ++gSystem.tickCounters[0]; }

void vResetPlatformForTest() {
  if (std::get_new_handler() == vNewHandler) std::set_new_handler(gSystem.previousHandler);
  vResetSurfacesForTest();
  vResetDrawingForTest();
  vResetDrawContextForTest();
  vResetDesktopForTest();
  vResetInputForTest();
  gRandomSeed = 1;
  gSystem = MSystem{};
  gAllocationFailures = 0;
  gRetryFrame = nullptr;
  gAllocationFatal = false;
  gExtraDeviceFlags = 0;
}

MLocalTime pLocalTime() {
  const host::LocalTime t = host::get().localTime();
  MLocalTime out;
  out.year = t.year;
  out.month = t.month;
  out.day = t.day;
  out.hour = t.hour;
  out.minute = t.minute;
  out.second = t.second;
  return out;
}

void vDebugOutput(const char* text) {
  if (text != nullptr && host::installed()) host::get().debugOutput(text);
}
