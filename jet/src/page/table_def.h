// A table definition (TDEF) as stored: columns with their row layout (column number,
// variable-table index, fixed offset), real and logical indexes, usage-map pointers.
// table_def_reader fills one from its pages, table_def_writer makes the pages of one;
// Schema() gives the public view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jet/schema.h"

namespace jet {

struct ColumnDef {
  Column column;             // name, type, size, flags, precision, scale
  uint16_t number = 0;       // addresses the null-mask bit; never reused after a delete
  uint16_t varIndex = 0;     // variable columns: entry in the row's offset table
  uint16_t fixedOffset = 0;  // fixed columns: offset in the fixed area
  uint8_t extraFlags = 0;    // 0x01: Text/Memo may be stored compressed
  uint16_t sortOrder = 0;    // Text/Memo collation id
  uint8_t sortVersion = 0;   // Text/Memo sort-order version (0: General legacy)
  bool fixed() const;
};

struct RealIndexDef {
  struct Key {
    uint16_t columnNumber = 0;
    bool descending = false;
  };
  std::vector<Key> keys;
  uint32_t usageMap = 0;
  uint32_t rootPage = 0;
  uint8_t flags = 0;
};

struct LogicalIndexDef {
  std::string name;
  uint32_t number = 0;
  uint32_t realIndex = 0;
  uint8_t type = 0;  // fmt::kIndexTypePrimaryKey, kIndexTypeForeignKey or 0
};

struct LongValueMaps {
  uint16_t columnNumber = 0;
  uint32_t ownedMap = 0;
  uint32_t freeMap = 0;
};

struct TableDef {
  std::string name;
  uint32_t page = 0;                // first TDEF page: the table's id
  std::vector<uint32_t> tdefPages;  // first page, then continuations
  uint32_t length = 0;              // logical TDEF length as stored
  uint8_t tableType = 0;
  uint32_t rowCount = 0;
  uint32_t autoNumber = 0;
  uint16_t maxColumns = 0;
  uint16_t varColumns = 0;
  uint32_t ownedMap = 0;
  uint32_t freeMap = 0;
  std::vector<ColumnDef> columns;  // in column-number order, which is ordinal order
  std::vector<RealIndexDef> realIndexes;
  std::vector<LogicalIndexDef> logicalIndexes;  // in stored order
  std::vector<LongValueMaps> longValueMaps;

  TableSchema Schema() const;
  const ColumnDef* FindColumn(const std::string& name) const;
  // Whether real index `real` needs a value in every key column: it serves a primary key
  // or is flagged required.
  bool KeyRequired(size_t real) const;
};

}  // namespace jet
