// Table definitions: what a table definition page holds, in the form callers need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jet/value.h"

namespace jet {

struct Column {
  std::string name;
  ColumnType type = ColumnType::kText;
  uint16_t size = 0;      // bytes as stored: Text holds 2 × its characters
  uint8_t flags = 0x02;   // 0x01 fixed length, 0x02 updatable, 0x04 autonumber, 0x40 GUID auto
  uint8_t precision = 0;  // Numeric only
  uint8_t scale = 0;      // Numeric only
  bool operator==(const Column&) const = default;
};

struct IndexColumn {
  std::string name;
  bool descending = false;
  bool operator==(const IndexColumn&) const = default;
};

struct Index {
  std::string name;
  bool primaryKey = false;
  bool unique = false;
  bool foreignKey = false;
  std::vector<IndexColumn> columns;
  bool ignoreNulls = false;  // rows whose key columns are all null are left out
  bool required = false;     // key columns may not be null (beyond a primary key's own rule)
  bool operator==(const Index&) const = default;
};

struct TableSchema {
  std::string name;
  std::vector<Column> columns;  // in ordinal order
  std::vector<Index> indexes;   // logical indexes in stored order
  uint32_t rowCount = 0;        // as stored in the table definition
};

}  // namespace jet
