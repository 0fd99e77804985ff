// Japanese literals are written in UTF-8 in the source and turned into the game's
// Shift-JIS byte strings here, once each.
#pragma once

#include <string>
#include <string_view>

// The Shift-JIS form of a UTF-8 literal. The result is cached, so the returned
// pointer stays valid for the whole run.
const char* SJ(std::string_view utf8);
// Uncached conversions for texts that change.
std::string sjisFromUtf8(std::string_view utf8);
std::string utf8FromSjis(std::string_view sjis);
