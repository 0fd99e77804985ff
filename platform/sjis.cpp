#include "platform/sjis.h"

#include <map>

#include "host/text.h"

const char* SJ(std::string_view utf8) {
  // Keyed by the UTF-8 text so that the same literal is converted once. A node of a
  // std::map never moves, so the converted strings (and their buffers) stay put.
  static std::map<std::string, std::string, std::less<>> cache;
  auto it = cache.find(utf8);
  if (it == cache.end()) it = cache.emplace(std::string(utf8), host::utf8ToSjis(utf8)).first;
  return it->second.c_str();
}

std::string sjisFromUtf8(std::string_view utf8) { return host::utf8ToSjis(utf8); }

std::string utf8FromSjis(std::string_view sjis) { return host::sjisToUtf8(sjis); }
