#include "ui/month_random.h"

namespace {

const MDrawCalendar* gCalendar = nullptr;

uint32_t iCalendarProduct() {
  if (gCalendar == nullptr) return 0;
  auto term = [](int32_t (*read)()) { return read != nullptr ? static_cast<uint32_t>(read()) : 0u; };
  return term(gCalendar->year) * term(gCalendar->month) * term(gCalendar->counter);
}

// Products wrap as 32-bit unsigned numbers; the draw is bits 16 to 30 of one
// generator step from the seed.
uint32_t iDrawFromSeed(uint32_t terms) {
  const uint32_t seed = iCalendarProduct() * terms;
  return ((seed * 1103515245u + 12345u) >> 16) & 0x7FFFu;
}

}  // namespace

void vInstallDrawCalendar(const MDrawCalendar* calendar) { gCalendar = calendar; }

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
