/*
 * Turns the key columns of a row into bytes whose plain unsigned order is the order of the index.
 * EncodeIndexKey walks the key columns in index order, writes a flag byte for each and lets
 * AppendValue add the value bytes through the helper for its type. The number helpers adjust the
 * sign so that negatives sort first, and Invert turns the order round for descending columns.
 * IndexKeyError judges an index by its columns alone, so after its Ok a single row can still fail,
 * for instance on a character without a weight.
 */
#include "index/index_key.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "format/format.h"
#include "index/general_sort_key.h"
#include "format/text_encoder.h"

namespace jet {
namespace {

// Gives the position in def.columns, which is also the position in a row, or -1 when no column has
// the number. Callers must test the sign before casting to size_t.
int ColumnPosition(const TableDef& def, uint16_t number) {
  for (size_t i = 0; i < def.columns.size(); ++i) {
    if (def.columns[i].number == number) return int(i);
  }
  return -1;
}

// Most significant byte first, because keys are compared byte by byte from the front. Only the low
// `width` bytes are kept: -1 at width 2 gives FF FF.
void AppendBigEndian(IndexKey& out, uint64_t bits, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(uint8_t(bits >> (8 * i)));
}

// Starts at `from` so that the flag byte and the columns already in the key stay as they are.
// Complementing reverses unsigned order: 05 is below 06, but FA is above F9.
void Invert(IndexKey& out, size_t from) {
  for (size_t i = from; i < out.size(); ++i) out[i] = uint8_t(~out[i]);
}

// Integer, Long, Currency: two's complement with the sign bit flipped sorts as unsigned.
void AppendSigned(IndexKey& out, int64_t value, int width, bool descending) {
  // As an Integer, 5 becomes 80 05 and -1 becomes 7F FF, so -1 sorts first. Descending, 5 becomes
  // 7F FA.
  size_t from = out.size();
  AppendBigEndian(out, uint64_t(value), width);
  out[from] ^= 0x80;
  if (descending) Invert(out, from);
}

// Single, Double, Date/Time: positive values get the sign bit set, negative ones are
// inverted whole, so the bytes sort as the numbers do.
void AppendFloating(IndexKey& out, uint64_t bits, int width, bool descending) {
  size_t from = out.size();
  AppendBigEndian(out, bits, width);
  // The sign has to be read before the next line sets that bit for every value.
  bool negative = (out[from] & 0x80) != 0;
  out[from] |= 0x80;
  // A negative value and a descending column each call for inversion, and together they cancel
  // out. Single 1.0 (3F 80 00 00) gives BF 80 00 00 and -1.0 gives 40 7F FF FF; in a descending
  // column the two results change places.
  if (negative != descending) Invert(out, from);
}

// Binary and Replication ID: 8-byte groups, each followed by 9 when more follow; the last
// is zero-padded and followed by how many of its bytes are data.
void AppendGroups(IndexKey& out, const uint8_t* data, size_t size, bool descending) {
  // Ten bytes give two groups: eight bytes and 09, then two bytes, six zeros and 02. Exactly eight
  // bytes give one group ending in 08, and an empty value adds nothing.
  for (size_t pos = 0; pos < size; pos += 8) {
    size_t n = std::min<size_t>(8, size - pos);
    size_t from = out.size();
    out.insert(out.end(), data + pos, data + pos + n);
    out.resize(from + 8, 0);
    bool last = pos + 8 >= size;
    out.push_back(last ? uint8_t(n) : 9);
    if (descending) Invert(out, from);
    // The marker for "more follow" stays 09 in descending keys too; only the final count is left
    // inverted, so a count of 2 is stored as FD.
    if (descending && !last) out.back() = 9;
  }
}

// Adds the value bytes only; the caller has already written the flag byte and dealt with null. On
// an error `out` may be left partly built, so it must be dropped.
Status AppendValue(IndexKey& out, const ColumnDef& c, const Value& v, bool descending) {
  auto wrong = [&] {
    return Status::InvalidArgument("column " + c.column.name + " holds a value of the wrong type");
  };
  switch (c.column.type) {
    case ColumnType::kBoolean: {
      const bool* b = std::get_if<bool>(&v);
      if (!b) return wrong();
      // Yes is 00 and No is FF in an ascending key, so Yes sorts first; descending swaps them.
      out.push_back(*b != descending ? 0x00 : 0xFF);
      return Status::Ok();
    }
    case ColumnType::kByte: {
      const int64_t* i = std::get_if<int64_t>(&v);
      if (!i) return wrong();
      // The complement is computed as an int, so the outer cast is needed to cut it back to one
      // byte: 5 gives FA.
      out.push_back(uint8_t(descending ? ~uint8_t(*i) : uint8_t(*i)));
      return Status::Ok();
    }
    case ColumnType::kInteger:
    case ColumnType::kLong: {
      const int64_t* i = std::get_if<int64_t>(&v);
      if (!i) return wrong();
      AppendSigned(out, *i, c.column.type == ColumnType::kInteger ? 2 : 4, descending);
      return Status::Ok();
    }
    case ColumnType::kCurrency: {
      const Currency* m = std::get_if<Currency>(&v);
      if (!m) return wrong();
      AppendSigned(out, m->scaled, 8, descending);
      return Status::Ok();
    }
    case ColumnType::kSingle: {
      const float* f = std::get_if<float>(&v);
      if (!f) return wrong();
      AppendFloating(out, std::bit_cast<uint32_t>(*f), 4, descending);
      return Status::Ok();
    }
    case ColumnType::kDouble:
    case ColumnType::kDateTime: {
      // Both column types accept either a plain double or a DateTime, whose days are encoded as a
      // double.
      double d = 0;
      if (const double* x = std::get_if<double>(&v)) {
        d = *x;
      } else if (const DateTime* t = std::get_if<DateTime>(&v)) {
        d = t->days;
      } else {
        return wrong();
      }
      AppendFloating(out, std::bit_cast<uint64_t>(d), 8, descending);
      return Status::Ok();
    }
    case ColumnType::kText:
    case ColumnType::kMemo: {
      const std::string* s = std::get_if<std::string>(&v);
      if (!s) return wrong();
      JET_ASSIGN_OR_RETURN(std::u16string text, Utf8ToUtf16(*s));
      // The direction is handled inside the call, so the bytes are added as they come. Its
      // NotSupported is passed on unchanged, because callers treat that code differently from
      // other errors.
      JET_ASSIGN_OR_RETURN(IndexKey bytes, GeneralLegacyTextKey(text, descending));
      out.insert(out.end(), bytes.begin(), bytes.end());
      return Status::Ok();
    }
    case ColumnType::kBinary: {
      const Bytes* b = std::get_if<Bytes>(&v);
      if (!b) return wrong();
      AppendGroups(out, b->data(), b->size(), descending);
      return Status::Ok();
    }
    case ColumnType::kGuid: {
      // Byte order not settled: no Access-made file at hand holds a GUID index entry. The
      // key takes the 16 bytes as the row stores them (the first three fields little-endian);
      // Jackcess writes those fields big-endian, and its check leaves GUID keys out for that
      // reason. Kept as it is until an Access-made key settles it.
      const Guid* g = std::get_if<Guid>(&v);
      if (!g) return wrong();
      AppendGroups(out, g->bytes.data(), g->bytes.size(), descending);
      return Status::Ok();
    }
    default:
      return Status::NotSupported("column " + c.column.name +
                                  " has a type whose index keys "
                                  "this engine does not know");
  }
}

}  // namespace

// Several logical indexes can share one real index, and their names are then joined with ", ".
// With none, real index 2 is called "#2".
std::string RealIndexName(const TableDef& def, size_t real) {
  std::string names;
  for (const auto& li : def.logicalIndexes) {
    if (li.realIndex != real) continue;
    names += (names.empty() ? "" : ", ") + li.name;
  }
  return names.empty() ? "#" + std::to_string(real) : names;
}

// Looks at the definition only and stops at the first key column that cannot be encoded. `real`
// must be in range.
Status IndexKeyError(const TableDef& def, size_t real) {
  const RealIndexDef& index = def.realIndexes[real];
  auto refuse = [&](const std::string& why) {
    return Status::NotSupported("index " + RealIndexName(def, real) + " of table " + def.name +
                                ": " + why);
  };
  if (index.keys.empty()) return refuse("it has no key columns");
  for (const auto& key : index.keys) {
    int at = ColumnPosition(def, key.columnNumber);
    if (at < 0)
      return refuse("it names column number " + std::to_string(key.columnNumber) +
                    ", which the table lacks");
    const ColumnDef& c = def.columns[size_t(at)];
    switch (c.column.type) {
      case ColumnType::kText:
      case ColumnType::kMemo:
        if (c.sortOrder != fmt::kSortOrderGeneral ||
            c.sortVersion != fmt::kSortVersionGeneralLegacy) {
          return refuse("column " + c.column.name + " uses sort order " +
                        std::to_string(c.sortOrder) + " (version " + std::to_string(c.sortVersion) +
                        "), whose key bytes this engine does not know");
        }
        break;
      case ColumnType::kBoolean:
      case ColumnType::kByte:
      case ColumnType::kInteger:
      case ColumnType::kLong:
      case ColumnType::kCurrency:
      case ColumnType::kSingle:
      case ColumnType::kDouble:
      case ColumnType::kDateTime:
      case ColumnType::kBinary:
      case ColumnType::kGuid:
        break;
      default:
        return refuse("column " + c.column.name +
                      " has a type whose index keys this "
                      "engine does not know");
    }
  }
  return Status::Ok();
}

// A key column that the table or the row lacks does not count as a value, so an index without key
// columns gives true.
bool AllKeyColumnsNull(const TableDef& def, const RealIndexDef& index,
                       const std::vector<Value>& row) {
  for (const auto& key : index.keys) {
    int at = ColumnPosition(def, key.columnNumber);
    if (at >= 0 && size_t(at) < row.size() && !IsNull(row[size_t(at)])) return false;
  }
  return true;
}

// An ascending Long 5 followed by an ascending null gives 7F 80 00 00 05 00: flag and four value
// bytes, then the null flag alone.
Result<IndexKey> EncodeIndexKey(const TableDef& def, const RealIndexDef& index,
                                const std::vector<Value>& row) {
  IndexKey out;
  for (const auto& key : index.keys) {
    int at = ColumnPosition(def, key.columnNumber);
    if (at < 0 || size_t(at) >= row.size()) {
      return Status::InvalidArgument("index key column " + std::to_string(key.columnNumber) +
                                     " is not in the row");
    }
    const ColumnDef& c = def.columns[size_t(at)];
    const Value& v = row[size_t(at)];
    // Yes/No is never null in a key: a missing value sorts as No.
    if (IsNull(v) && c.column.type != ColumnType::kBoolean) {
      out.push_back(key.descending ? fmt::kKeyNullDescending : fmt::kKeyNullAscending);
      continue;
    }
    out.push_back(key.descending ? fmt::kKeyDescending : fmt::kKeyAscending);
    JET_RETURN_IF_ERROR(AppendValue(out, c, IsNull(v) ? Value(false) : v, key.descending));
  }
  return out;
}

}  // namespace jet
