#include "host/host.h"

#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

std::unique_ptr<Host>& slot() {
  static std::unique_ptr<Host> backend;
  return backend;
}

uint64_t gInstallCount = 0;

}  // namespace

Host& get() {
  auto& backend = slot();
  if (!backend) {
    // Every caller runs after start-up installed a back-end; reaching this is a
    // programming error that would otherwise be a null dereference somewhere deeper.
    std::fputs("host::get() called with no host installed\n", stderr);
    std::abort();
  }
  return *backend;
}

bool installed() { return slot() != nullptr; }

void install(std::unique_ptr<Host> backend) {
  // Destroy the old back-end first, so that two never hold the window or the
  // system libraries at the same time.
  slot().reset();
  slot() = std::move(backend);
  ++gInstallCount;
}

uint64_t installCount() { return gInstallCount; }

void uninstall() { slot().reset(); }

}  // namespace host
