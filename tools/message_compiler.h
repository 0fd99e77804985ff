// The message compiler: turns the UTF-8 message catalogue of tools/messages/ into
// the game's message data "MESSAGE.KDX", scripts in code page 932 packed in blocks
// of a thousand messages.
//
// Catalogue files (*.txt whose names begin with a digit, read in name order) hold
// one message per line:
//
//   # a comment
//   18015: {p1.given}よ、そなたを{t0}に任ずる。\n今後も励め。
//       a line that begins with a space or tab continues the message above
//
// A number, a colon and one optional space, then the text. In the text `\n` is a
// line break, `\t` a tab, and `\\`, `\{`, `\}` stand for themselves. Everything
// else in braces is a marker:
//
//   {EXPR}              the value of an expression: a name, a text slot, a number
//   {if COND} … {end}   the text between is shown only when the condition holds
//   {select EXPR} A {or} B {or} C
//                       alternative 0, 1, 2 … by the value; the alternatives run
//                       to the end of the message, each ending it
//   {call N} {goto N} {return}
//   {hiragana} {katakana} {halfwidth}
//                       how half-width katakana in the text are shown: as
//                       full-width hiragana (the default), as full-width katakana,
//                       or unchanged. Every marker but these returns the katakana
//                       setting to hiragana; {halfwidth} lasts until the next switch.
//   {colour X}          the text colour escape with hexadecimal digit X
//
// Expressions: terms joined by + - * / % strictly left to right, values signed 32-
// bit. Terms: decimal numbers; p0..p9 (persons), c0..c5 (castles), h0..h5 (houses)
// with a property; t0..t4 (texts); n0..n4 (numbers); year, season, month;
// chance(EXPR), random(EXPR); affinity(pA, pB), parentchild(pA, pB),
// siblings(pA, pB), related(pA, pB), spouse(pA, pB) (pB is pA's spouse), kin(pA).
//   person properties: name family given status female male housenumber
//                      house.<house property> castle.<castle property> #N
//   castle properties: name owner lord #N
//   house properties:  name headname capital head.<person property> #N
// where #N is the numbered property N of the record's lists. Slot 5 of persons,
// castles and houses is overwritten by the chained properties (house., castle.,
// head.). Names, texts and the number slots give text and the value 0; an output
// expression must begin with one of those or another non-number term.
// Conditions: comparisons (== != < > <= >=, or a bare expression meaning "not 0")
// joined by & and |, left to right, both sides always evaluated.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack_writer.h"

namespace zmtools {

struct MMessageCatalogue {
  std::map<uint16_t, MBytes> scripts;
  std::map<uint16_t, std::string> sources;  // "file:line" of each message, for errors
};

// Compiles the text of one message into its script bytes (ending with a return).
bool bCompileMessage(std::string_view utf8, MBytes& script, std::string& error);

// Adds the messages of one catalogue file's text; `source` names it in errors.
bool bParseCatalogue(std::string_view utf8, const std::string& source, MMessageCatalogue& into, std::string& error);
// Reads every catalogue file of a folder (*.txt beginning with a digit), in name order.
bool bReadCatalogueFolder(const std::filesystem::path& folder, MMessageCatalogue& into, std::string& error);

// The unpacked blocks: block k holds messages k * 1000 .. k * 1000 + 999, with a
// count up to its highest message; numbers missing below it get an empty script.
// Fails when a block outgrows its place in the game's work area.
bool bBuildMessageBlocks(const MMessageCatalogue& catalogue, std::vector<MBytes>& blocks, std::string& error);
// The whole data file.
bool bBuildMessageData(const MMessageCatalogue& catalogue, MBytes& file, std::string& error);

// The folder of the catalogue that comes with the sources.
std::filesystem::path sMessageCatalogueFolder();

// Every message number the program asks for, from the list beside the catalogue
// (cited_numbers.txt), in its order; empty when the list is missing.
std::vector<uint16_t> pCitedMessageNumbers();

// Compiles the catalogue of the sources and writes `folder`/MESSAGE.KDX.
bool bWriteMessageData(const std::filesystem::path& folder, std::string& error);

}  // namespace zmtools
