// Little-endian fields of the save records, and their check word.
#pragma once

#include <cstdint>
#include <initializer_list>

inline uint16_t iReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t iReadS16(const uint8_t* p) { return static_cast<int16_t>(iReadU16(p)); }
inline uint32_t iReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t iReadS32(const uint8_t* p) { return static_cast<int32_t>(iReadU32(p)); }

// Writers cut the value to the field's width.
inline void vWriteU16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void vWriteU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  p[2] = static_cast<uint8_t>((v >> 16) & 0xFF);
  p[3] = static_cast<uint8_t>((v >> 24) & 0xFF);
}

// The check word that ends every save record: the words weighted 1, 2, 3, ... in
// their order, summed and taken modulo the record kind's own constant. It is
// written with each record and not compared when a record is read.
inline uint16_t iCheckWord(std::initializer_list<uint16_t> words, uint16_t modulus) {
  uint32_t sum = 0;
  uint32_t weight = 1;
  for (uint16_t w : words) sum = (sum + weight++ * w) % modulus;
  return static_cast<uint16_t>(sum);
}

// Length of a text field of a save record, which need not end with a zero byte.
inline int32_t iFieldTextLength(const char* field, int32_t width) {
  int32_t n = 0;
  while (n < width && field[n] != '\0') ++n;
  return n;
}
