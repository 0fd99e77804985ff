// zm_check_world FILE: checks the records of a saved game (with its 62-byte
// header) or a scenario file (the nine sections alone) against the rules that tie
// a world together, and lists every violation. Exit status 0 when the world keeps
// every rule, 1 when it breaks some, 2 when the file cannot be read or is neither
// form.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "world/save_game.h"
#include "world/world_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE   (a saved game or a scenario file)\n", argc > 0 ? argv[0] : "zm_check_world");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 2;
  }
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::span<const uint8_t> sections(file);
  if (file.size() == static_cast<size_t>(kSaveFileBytes)) {
    MSaveHeader header;
    if (!header.bCheckBytes(file)) {
      std::fprintf(stderr, "%s: the header is not that of this version's saved games\n", argv[1]);
      return 2;
    }
    std::printf("%s: saved game, year %d month %d, scenario %d, saved %s %s\n", argv[1], header.iYear(),
                header.iMonth(), header.iScenario() + 1, header.sDate(), header.sTime());
    sections = sections.subspan(kSaveHeaderBytes);
  } else if (file.size() == static_cast<size_t>(kWorldSectionsBytes)) {
    std::printf("%s: scenario file\n", argv[1]);
  } else {
    std::fprintf(stderr, "%s: %zu bytes; a saved game has %d, a scenario file %d\n", argv[1], file.size(),
                 kSaveFileBytes, kWorldSectionsBytes);
    return 2;
  }
  std::vector<MWorldViolation> violations;
  const std::span<const uint8_t, kWorldSectionsBytes> world(sections.data(), kWorldSectionsBytes);
  const int32_t n = iCheckWorldSections(world, &violations);
  for (const MWorldViolation& v : violations) std::printf("%s: %s\n", sWorldRuleName(v.rule), v.text.c_str());
  std::printf("%d violation%s\n", n, n == 1 ? "" : "s");
  return n == 0 ? 0 : 1;
}
