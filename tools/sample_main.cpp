// zm_sample FOLDER: writes the sample installation into FOLDER.

#include <exception>
#include <iostream>
#include <string>

#include "tools/sample.h"

// Hands its single argument to bWriteSampleInstallation and reports trouble on standard error:
// status 0 means written, 1 a failure or a caught standard exception, 2 a wrong argument count.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zm_sample FOLDER\n";
    return 2;
  }
  try {
    std::string error;
    if (!zmtools::bWriteSampleInstallation(argv[1], error)) {
      std::cerr << "zm_sample: " << error << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "zm_sample: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
