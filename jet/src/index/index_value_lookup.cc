/*
 * Turns a value into one or two index keys, gathers the row ids stored under them, then reads each
 * row and keeps those whose value compares equal. The column and the kind of value are checked
 * before an index is chosen, so a wrong request fails even where no index could serve. An empty
 * list means that no row matches, while an empty optional means that the index cannot tell.
 */
#include "index/index_value_lookup.h"

#include <algorithm>

#include "format/format.h"
#include "index/index_key.h"
#include "index/index_lookup.h"
#include "table/table_reader.h"

namespace jet {
namespace {

using Answer = std::optional<std::vector<RowId>>;

// Whether `value` is of the kind a reader gives for column `c` (or null).
bool KindFits(const ColumnDef& c, const Value& value) {
  if (IsNull(value)) return true;
  switch (c.column.type) {
    case ColumnType::kBoolean:
      return std::holds_alternative<bool>(value);
    // All three widths arrive as int64_t and the range is not checked, so 300 passes for a kByte
    // column.
    case ColumnType::kByte:
    case ColumnType::kInteger:
    case ColumnType::kLong:
      return std::holds_alternative<int64_t>(value);
    case ColumnType::kCurrency:
      return std::holds_alternative<Currency>(value);
    case ColumnType::kSingle:
      return std::holds_alternative<float>(value);
    case ColumnType::kDouble:
      return std::holds_alternative<double>(value);
    case ColumnType::kDateTime:
      return std::holds_alternative<DateTime>(value);
    case ColumnType::kText:
    case ColumnType::kMemo:
      return std::holds_alternative<std::string>(value);
    case ColumnType::kBinary:
    case ColumnType::kOle:
      return std::holds_alternative<Bytes>(value);
    case ColumnType::kGuid:
      return std::holds_alternative<Guid>(value);
    case ColumnType::kNumeric:
      return std::holds_alternative<Decimal>(value);
  }
  return false;
}

// The one-column index on column number `number` that can be searched for `value`.
std::optional<size_t> UsableIndex(const TableDef& def, uint16_t number, const Value& value) {
  for (size_t real = 0; real < def.realIndexes.size(); ++real) {
    const RealIndexDef& index = def.realIndexes[real];
    if (index.keys.size() != 1 || index.keys[0].columnNumber != number) continue;
    // Such an index would find nothing for null, which would read as no matching rows.
    if (IsNull(value) && (index.flags & fmt::kIndexFlagIgnoreNulls)) continue;
    if (!IndexKeyError(def, real).ok()) continue;
    return real;
  }
  return std::nullopt;
}

// The values whose keys hold every row equal to `value`: a zero also equals the negative
// zero, whose key bytes differ.
std::vector<Value> EqualForms(const Value& value) {
  // Seeking 0.0 gives 0.0 and -0.0, seeking -0.0 gives the same two in the other order, and 2.5
  // gives only itself.
  std::vector<Value> forms{value};
  if (const float* f = std::get_if<float>(&value); f && *f == 0) {
    forms.emplace_back(std::in_place_type<float>, -*f);
  } else if (const double* d = std::get_if<double>(&value); d && *d == 0) {
    forms.emplace_back(std::in_place_type<double>, -*d);
  } else if (const DateTime* t = std::get_if<DateTime>(&value); t && t->days == 0) {
    forms.emplace_back(std::in_place_type<DateTime>, DateTime{-t->days});
  }
  return forms;
}

}  // namespace

Result<std::optional<std::vector<RowId>>> FindRowsWithValue(PageSource& src, const TableDef& def,
                                                            const std::string& column,
                                                            const Value& value) {
  auto at = std::find_if(def.columns.begin(), def.columns.end(),
                         [&](const ColumnDef& c) { return c.column.name == column; });
  if (at == def.columns.end()) {
    return Status::NotFound(src.path() + ": table " + def.name + " has no column " + column);
  }
  // Values of different kinds never compare equal, so a double sought in a kLong column would
  // otherwise look like a search that found no rows.
  if (!KindFits(*at, value)) {
    return Status::InvalidArgument(src.path() + ": column " + column + " of table " + def.name +
                                   " never holds a value of the kind sought");
  }
  std::optional<size_t> real = UsableIndex(def, at->number, value);
  if (!real) return Answer();
  // Rows are laid out by position in def.columns, whereas index keys name their column by number.
  const size_t position = size_t(at - def.columns.begin());

  std::vector<RowId> candidates;
  std::vector<Value> row(def.columns.size(), Null{});
  for (const Value& form : EqualForms(value)) {
    // The other columns stay null, as the chosen index has this column as its only key.
    row[position] = form;
    Result<IndexKey> key = EncodeIndexKey(def, def.realIndexes[*real], row);
    // Rows already found for another form are dropped, since a partial list would pass for a
    // complete one.
    if (key.status().code() == Code::kNotSupported) return Answer();
    JET_RETURN_IF_ERROR(key.status());
    JET_ASSIGN_OR_RETURN(std::vector<IndexRowId> found, FindInIndex(src, def, *real, *key));
    for (const IndexRowId& id : found) candidates.push_back(RowId{id.page, id.row});
  }
  // unique drops only neighbours, so the sort has to come first: (5,2), (3,1), (5,2) becomes
  // (3,1), (5,2) and no row is read twice.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  std::vector<bool> wanted(def.columns.size(), false);
  wanted[position] = true;
  std::vector<RowId> rows;
  for (const RowId& id : candidates) {
    Result<std::vector<Value>> stored = ReadLiveRow(src, def, id, &wanted);
    // An entry left behind by a row that is gone answers nothing, as a scan would not.
    if (stored.status().code() == Code::kNotFound) continue;
    JET_RETURN_IF_ERROR(stored.status());
    // As keys fold case, a row holding "ABC" turns up when "abc" is sought and is dropped here.
    if ((*stored)[position] == value) rows.push_back(id);
  }
  return Answer(std::move(rows));
}

}  // namespace jet
