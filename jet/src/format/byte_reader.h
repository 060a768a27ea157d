// Bounds-checked little-endian reads over a byte span. A read past the end yields 0 and
// marks the reader overrun, so a decoder can read a whole structure and test once.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace jet {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  size_t size() const { return data_.size(); }
  bool overrun() const { return overrun_; }
  bool Has(size_t offset, size_t length) const {
    return offset <= data_.size() && length <= data_.size() - offset;
  }

  uint8_t U8(size_t offset) { return Has(offset, 1) ? data_[offset] : Fail<uint8_t>(); }
  uint16_t U16(size_t offset) { return uint16_t(Le(offset, 2)); }
  uint32_t U32(size_t offset) { return uint32_t(Le(offset, 4)); }
  uint64_t U64(size_t offset) { return Le(offset, 8); }
  std::span<const uint8_t> Slice(size_t offset, size_t length) {
    if (!Has(offset, length)) return Fail<std::span<const uint8_t>>();
    return data_.subspan(offset, length);
  }

 private:
  template <class T>
  T Fail() {
    overrun_ = true;
    return T{};
  }
  uint64_t Le(size_t offset, size_t n) {
    if (!Has(offset, n)) return Fail<uint64_t>();
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint64_t(data_[offset + i]) << (8 * i);
    return v;
  }

  std::span<const uint8_t> data_;
  bool overrun_ = false;
};

}  // namespace jet
