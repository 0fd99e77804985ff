// The sample installation's sound and pictures in motion: the 35 sound effects as
// WAV files, one short piece of music for every disc track the game uses
// ("Music\TrackNN.wav"), and the five movie files ("Movie\*.avi", MPEG-4 pictures
// with 8-bit PCM sound). Everything is made up procedurally, the same bytes on
// every run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zmtools {

// Writes the files into `folder` (the installation folder, created when missing).
// False with a message when a file cannot be made or written.
bool bWriteAvSamples(const std::filesystem::path& folder, std::string& error);

// The files bWriteAvSamples writes, relative to the folder, with `/` between folders.
std::vector<std::string> sAvSampleFileNames();

}  // namespace zmtools
