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

// For text that decides what happens rather than what is shown (names of files to
// remove): the UTF-8 form only when every byte belongs to a valid character of
// code page 932, so that a second byte of 0x5C stays inside its character and no
// '?' ever stands in for what was really meant. False otherwise.
bool sjisToUtf8Exact(std::string_view sjis, std::string& utf8);

}  // namespace host
