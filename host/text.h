// Conversion between code page 932 (the game's texts) and UTF-8 (source literals,
// the SDL window, test output). Used only at the edges.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Invalid or unmappable input is replaced by '?' rather than dropped, so that byte
// counts in messages stay recognisable.
std::string utf8ToSjis(std::string_view utf8);
std::string sjisToUtf8(std::string_view sjis);

}  // namespace host
