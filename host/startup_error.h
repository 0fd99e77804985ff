// A reason the program cannot start at all: no graphical session, no video, no
// Japanese font. The program entry shows it and ends with a non-zero exit code.
#pragma once

#include <stdexcept>

namespace host {

// The text is UTF-8 (it carries the system libraries' own messages) and tells the
// player what is missing.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host
