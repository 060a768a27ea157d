/*
 * Maps column types to their schema names and back by searching one constant table, so a type
 * added there works in both directions.
 */
#include "schema/column_type_names.h"

#include <utility>

namespace jet {
namespace {

// The first match wins both ways, so each name and each type should appear once. Note that "float"
// is the Single type, not Double.
constexpr std::pair<const char*, ColumnType> kNames[] = {
    {"boolean", ColumnType::kBoolean},   {"byte", ColumnType::kByte},
    {"integer", ColumnType::kInteger},   {"long", ColumnType::kLong},
    {"currency", ColumnType::kCurrency}, {"float", ColumnType::kSingle},
    {"double", ColumnType::kDouble},     {"datetime", ColumnType::kDateTime},
    {"binary", ColumnType::kBinary},     {"text", ColumnType::kText},
    {"ole", ColumnType::kOle},           {"memo", ColumnType::kMemo},
    {"repid", ColumnType::kGuid},        {"numeric", ColumnType::kNumeric}};

}  // namespace

const char* ColumnTypeName(ColumnType type) {
  for (const auto& [name, t] : kNames) {
    if (t == type) return name;
  }
  return "unknown";
}

// The match is exact and case-sensitive; "Text" gives nullopt.
std::optional<ColumnType> ColumnTypeFromName(const std::string& name) {
  for (const auto& [n, t] : kNames) {
    if (name == n) return t;
  }
  return std::nullopt;
}

}  // namespace jet
