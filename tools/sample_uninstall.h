// The uninstall information file of the sample installation, as an installer
// leaves it: the title, the Start-menu group and registry names an installation
// would have, and every file and folder the sample generator writes, named from
// the drive the installation folder stands in for.
#pragma once

#include <filesystem>
#include <string>

namespace zmtools {

constexpr const char* kSampleUninstallInfoName = "UNVEXA.INF";

// Writes it into the installation folder, in code page 932 with CR LF line ends.
bool bWriteSampleUninstallInfo(const std::filesystem::path& folder, std::string& error);

}  // namespace zmtools
