// The check word of the house, castle and person save records: the record's 16-bit
// words at the given spans, weighted 1, 2, 3, ... in their order, summed and taken
// modulo the record kind's own constant, as every other save record of the game
// does (world/save_bytes.h). It is written with each record and recomputed, never
// compared, when a record is read.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "world/save_bytes.h"

// Words from byte offset `from` up to and including the word at `to`.
struct MWordSpan {
  int32_t from;
  int32_t to;
};

inline uint16_t iSaveRecordCheckWord(const uint8_t* record, std::initializer_list<MWordSpan> spans, uint16_t modulus) {
  uint32_t sum = 0;
  uint32_t weight = 1;
  for (const MWordSpan& span : spans) {
    for (int32_t at = span.from; at <= span.to; at += 2) sum = (sum + weight++ * iReadU16(record + at)) % modulus;
  }
  return static_cast<uint16_t>(sum);
}

// A name field of a save record, which need not end with a zero byte: answers the
// stored length (at most `width`) and copies the text into `text` (width + 1
// bytes), leaving off a last byte that begins a double-byte character the field
// cut short. The callers judge the stored length against their limit.
int32_t iSaveRecordName(const uint8_t* field, int32_t width, char* text);
