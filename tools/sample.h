// The sample installation: every data file the game reads, written in its own
// formats with generated contents, so that the program and its tests run without
// any other files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zmtools {

// Writes the installation into `folder` (created when missing). False with a
// message when a file cannot be written.
bool bWriteSampleInstallation(const std::filesystem::path& folder, std::string& error);

// The names of the files bWriteSampleInstallation writes, as the game spells them.
std::vector<std::string> sSampleFileNames();

}  // namespace zmtools
