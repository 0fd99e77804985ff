#include "ui/month_random.h"

#include "platform/util.h"
#include "ui/game_services.h"

namespace {

constexpr uint32_t kMultiplier = 1103515245u;
constexpr uint32_t kIncrement = 12345u;
constexpr uint32_t kCounterMask = 0x7FFF;

uint32_t iTerm(int32_t (*read)(), const char* name) {
  return bServiceInstalled(read, name) ? static_cast<uint32_t>(read()) : 0u;
}

uint32_t iCalendarProduct() {
  const MDrawCalendar& calendar = gGameServices.calendar;
  // The counter is used as the game stores it, 0 included (every draw of the month
  // then comes from the seed 0), so that a loaded game draws as it was saved.
  return iTerm(calendar.year, "calendar.year") * iTerm(calendar.month, "calendar.month") *
         iTerm(calendar.counter, "calendar.counter");
}

// Products wrap as 32-bit unsigned numbers; the draw is bits 16 to 30 of one
// generator step from the seed.
uint32_t iDrawFromSeed(uint32_t terms) {
  const uint32_t seed = iCalendarProduct() * terms;
  return ((seed * kMultiplier + kIncrement) >> 16) & 0x7FFFu;
}

}  // namespace

int32_t iGameRandom(int32_t n, int32_t a, int32_t b) {
  if (n < 2) return 0;
  const uint32_t v = iDrawFromSeed(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  return static_cast<int32_t>(v % static_cast<uint32_t>(n));
}

bool bGamePercent(int32_t p, int32_t a, int32_t b) {
  if (p == 0) return false;
  const uint32_t v = iDrawFromSeed(static_cast<uint32_t>(p) * static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  return static_cast<int32_t>(v % 100u) < p;
}

void vReseedGameCounter() {
  const auto r = static_cast<uint32_t>(iRandomBelow(0xFFFF));
  const uint32_t counter = (r * kMultiplier + kIncrement) & kCounterMask;
  const MDrawCalendar& calendar = gGameServices.calendar;
  if (bServiceInstalled(calendar.setCounter, "calendar.setCounter")) calendar.setCounter(static_cast<int32_t>(counter));
}
