// Creates the real strategic map window (not opened) from the sample installation's
// landscape picture, for the windows that scroll it or read its view.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "map/map_window.h"

namespace zmtest {

inline void vCreateSampleMapWindow(const std::filesystem::path& installation) {
  const char* dir = std::getenv("ZM_SAMPLE_DIR");
  ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set (run through ctest)";
  const std::filesystem::path target = installation / "Mainmap.kdx";
  if (!std::filesystem::exists(target)) std::filesystem::create_symlink(std::filesystem::path(dir) / "Mainmap.kdx", target);
  ASSERT_TRUE(gMapWindow.bInit()) << gMapWindow.sError();
}

// The map origin the window takes when it brings a cell into view.
inline MPoint ptOriginForCell(MPoint cell) {
  const MPoint size = gMapWindow.ptViewSize();
  const int32_t ox = std::max(0, cell.x - size.x / 64 / 2);
  const int32_t oy = std::max(0, cell.y - (size.y - 32) / 16 / 2);
  const MPoint wanted = ptCellToMapPixel(ox, oy);
  return MPoint(std::clamp(wanted.x, 0, std::max(0, gMapWindow.mapOriginMax.x)) / 32 * 32,
                std::clamp(wanted.y, 0, std::max(0, gMapWindow.mapOriginMax.y)) / 32 * 32);
}

}  // namespace zmtest
