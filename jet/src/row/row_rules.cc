#include "row/row_rules.h"

#include <optional>

#include "jet/value_rules.h"
#include "row/value_encoder.h"

namespace jet {
namespace {

// Same bytes in the file: the value the column holds now, whatever its kind in memory
// (a Single given as double, a date as a number).
bool KeepsStoredValue(const ColumnDef& c, const Value& stored, const Value& v) {
  if (IsNull(stored)) return false;
  auto was = EncodeValue(c, stored);
  auto now = EncodeValue(c, v);
  return was.ok() && now.ok() && *was == *now;
}

}  // namespace

Status CheckNewRow(const TableDef& table, const std::vector<Value>& row, const StoredRow& stored) {
  std::optional<std::vector<Value>> before;
  for (size_t i = 0; i < row.size() && i < table.columns.size(); ++i) {
    const ColumnDef& c = table.columns[i];
    const ValueFault fault = FaultOf(c.column.type, row[i]);
    if (fault == ValueFault::kNone) continue;
    if (stored && !before) {
      JET_ASSIGN_OR_RETURN(std::vector<Value> values, stored());
      before = std::move(values);
    }
    if (before && i < before->size() && KeepsStoredValue(c, (*before)[i], row[i])) continue;
    return Status::InvalidArgument("value for column " + c.column.name + " " + FaultText(fault));
  }
  return Status::Ok();
}

}  // namespace jet
