// Little-endian stores into page and row buffers, the write-side twin of ByteReader.
// Callers size their buffers first; these helpers never grow or check them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace jet {

inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void Put64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Appending to a growing byte vector.
inline void Append16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void Append32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// One bit of a usage-map bitmap: bit k is bit k % 8 (least significant first) of byte k / 8.
inline void SetMapBit(std::span<uint8_t> bitmap, uint32_t bit, bool on) {
  uint8_t mask = uint8_t(1u << (bit % 8));
  if (on)
    bitmap[bit / 8] |= mask;
  else
    bitmap[bit / 8] &= uint8_t(~mask);
}

}  // namespace jet
