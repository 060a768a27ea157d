/*
 * Collects a long value's bytes from wherever its header says they are. The length is checked
 * against the file's size first; then the inline and single kinds copy from one span, while a
 * chain is followed row by row until the length is reached. The result is a copy and does not
 * depend on the page buffer the rows are read into.
 */
#include "row/long_value_reader.h"

#include <unordered_set>

#include "format/byte_reader.h"
#include "page/data_page_reader.h"
#include "format/format.h"
#include "io/page_error.h"

namespace jet {

Result<Bytes> ReadLongValue(PageSource& src, std::span<const uint8_t> field, uint32_t rowPage) {
  ByteReader r(field);
  uint32_t header = r.U32(fmt::kLvalLengthAndKind);
  uint32_t pointer = r.U32(fmt::kLvalPointer);
  // Tested after the two reads but before their results are used.
  if (!r.Has(0, fmt::kLvalHeaderSize)) {
    return PageCorruption(src, rowPage,
                          "long value header of " + std::to_string(field.size()) + " bytes (" +
                              std::to_string(fmt::kLvalHeaderSize) + " expected)");
  }
  uint32_t length = header & fmt::kLvalLengthMask;
  uint32_t kind = header & fmt::kLvalKindMask;
  // Multiplied in 64 bits, as page count times page size can exceed 32.
  if (uint64_t(length) > uint64_t(src.PageCount()) * kPageSize) {
    return PageCorruption(src, rowPage,
                          "long value length " + std::to_string(length) + " exceeds the file");
  }
  if (kind == fmt::kLvalInline) {
    if (length > field.size() - fmt::kLvalHeaderSize) {
      return PageCorruption(
          src, rowPage,
          "inline long value of " + std::to_string(length) + " bytes runs past its row");
    }
    auto data = field.subspan(fmt::kLvalHeaderSize, length);
    return Bytes(data.begin(), data.end());
  }
  Page page;
  if (kind == fmt::kLvalSingle) {
    JET_ASSIGN_OR_RETURN(RowSlot row, ReadRowAt(src, pointer, page));
    // A longer row is accepted; only its first `length` bytes are taken.
    if (row.bytes.size() < length) {
      return PageCorruption(src, fmt::PointerPage(pointer),
                            "long value row of " + std::to_string(row.bytes.size()) +
                                " bytes holds less than its length " + std::to_string(length));
    }
    return Bytes(row.bytes.begin(), row.bytes.begin() + length);
  }
  if (kind != fmt::kLvalChain) {
    return PageCorruption(src, rowPage, "unknown long value kind");
  }
  Bytes out;
  std::unordered_set<uint32_t> seen;
  // A length of 0 reads no row at all.
  while (out.size() < length) {
    if (pointer == 0) {
      return PageCorruption(src, rowPage,
                            "long value chain ends after " + std::to_string(out.size()) + " of " +
                                std::to_string(length) + " bytes");
    }
    // A piece may carry no data, so `out` need not grow; remembering the pointers is what ends a
    // loop of such pieces.
    if (!seen.insert(pointer).second) {
      return PageCorruption(src, fmt::PointerPage(pointer), "long value chain loops");
    }
    JET_ASSIGN_OR_RETURN(RowSlot row, ReadRowAt(src, pointer, page));
    ByteReader piece(row.bytes);
    uint32_t next = piece.U32(fmt::kLvalPieceNext);
    if (piece.overrun()) {
      return PageCorruption(src, fmt::PointerPage(pointer), "long value piece too short");
    }
    auto data = row.bytes.subspan(fmt::kLvalPieceData);
    // The last piece may hold more than is missing: with length 10, 8 bytes read and 5 in this
    // piece, 2 are taken.
    size_t take = std::min<size_t>(data.size(), length - out.size());
    out.insert(out.end(), data.begin(), data.begin() + take);
    pointer = next;
  }
  return out;
}

}  // namespace jet
