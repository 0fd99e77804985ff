/*
 * Fills a 256-entry colour table with ten fixed colours at each end and black between them.
 */
#include "host/common/system_palette.h"

namespace host {

void standardSystemPalette(Rgb out[256]) {
  static constexpr Rgb kLow[10] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
  };
  static constexpr Rgb kHigh[10] = {
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
  };
  for (int i = 0; i < 256; ++i) out[i] = Rgb{};
  for (int i = 0; i < 10; ++i) {
    out[i] = kLow[i];
    // The last ten entries: i = 0 lands on 246 and i = 9 on 255.
    out[246 + i] = kHigh[i];
  }
}

}  // namespace host
