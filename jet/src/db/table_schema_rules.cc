/*
 * Validates table schemas before anything is built from them, stopping at the first broken rule.
 * For each table the order is its name, its column count, its indexes, then its columns one by
 * one, so an index problem is reported ahead of a bad column. Duplicates are found by inserting
 * folded names into sets: one for the whole list of tables, and fresh ones for each table's
 * indexes and columns. No file is consulted, so a clash with an existing table has to be detected
 * elsewhere.
 */
#include "db/table_schema_rules.h"

#include <set>
#include <string>

#include "format/text_encoder.h"

namespace jet {
namespace {

std::string Folded(const std::string& name) {
  std::string out = name;
  // Only A to Z change. In UTF-8 the bytes of other letters all lie outside that range, so
  // multi-byte characters pass through intact, and accented letters differing in case stay
  // different.
  for (char& c : out) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  return out;
}

// Jet's rules for object names: 1..64 characters, no control characters, none of
// . ! ` [ ], and no leading space.
Status CheckName(const std::string& what, const std::string& name) {
  // The length is counted in UTF-16 units, not bytes: an accented letter counts once, a character
  // beyond U+FFFF twice. Text that cannot be converted returns the converter's error.
  JET_ASSIGN_OR_RETURN(std::u16string u, Utf8ToUtf16(name));
  if (u.empty() || u.size() > 64)
    return Status::InvalidArgument(what + " name must have 1 to 64 characters: '" + name + "'");
  // Reading the first unit relies on the empty name having been refused above.
  if (u[0] == u' ')
    return Status::InvalidArgument(what + " name starts with a space: '" + name + "'");
  for (char16_t c : u) {
    // The space is 0x20 itself, so it passes here and is allowed anywhere but at the start.
    if (c < 0x20 || c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']') {
      return Status::InvalidArgument(what + " name has a character Access does not allow: '" +
                                     name + "'");
    }
  }
  return Status::Ok();
}

Status CheckColumn(const std::string& table, const Column& c) {
  const std::string where = "column " + c.name + " of table " + table;
  switch (c.type) {
    case ColumnType::kText:
      // Sizes are in bytes at two per character: 255 characters give 510, and an odd size such as
      // 7 would end in half a character.
      if (c.size < 2 || c.size > 510 || c.size % 2 != 0) {
        return Status::InvalidArgument(
            where + ": a Text size must be 2 to 510 bytes (1 to 255 characters)");
      }
      return Status::Ok();
    case ColumnType::kBinary:
      if (c.size < 1 || c.size > 510)
        return Status::InvalidArgument(where + ": a Binary size must be 1 to 510 bytes");
      return Status::Ok();
    case ColumnType::kNumeric:
      // Scale may equal precision, leaving no digits before the point: precision 5 with scale 5
      // passes, scale 6 does not.
      if (c.precision < 1 || c.precision > 28 || c.scale > c.precision) {
        return Status::InvalidArgument(
            where + ": a Decimal needs precision 1 to 28 and scale up to the precision");
      }
      return Status::Ok();
    case ColumnType::kBoolean:
    case ColumnType::kByte:
    case ColumnType::kInteger:
    case ColumnType::kLong:
    case ColumnType::kCurrency:
    case ColumnType::kSingle:
    case ColumnType::kDouble:
    case ColumnType::kDateTime:
    case ColumnType::kMemo:
    case ColumnType::kOle:
    case ColumnType::kGuid:
      return Status::Ok();
  }
  // Reached only by a value outside the cases above, such as a number cast to ColumnType.
  return Status::InvalidArgument(where + ": unknown column type");
}

// Indexes of a new table: named, 1 to 10 columns of the table each, one primary key at most.
Status CheckIndexes(const TableSchema& t) {
  if (t.indexes.size() > 32)
    return Status::InvalidArgument("table " + t.name + " has more than 32 indexes");
  // Index names need to be unique within their table only, so two tables may both have an index of
  // the same name.
  std::set<std::string> names;
  int primary = 0;
  for (const Index& index : t.indexes) {
    JET_RETURN_IF_ERROR(CheckName("index", index.name));
    if (!names.insert(Folded(index.name)).second) {
      return Status::InvalidArgument("table " + t.name + " has two indexes named " + index.name);
    }
    if (index.columns.empty() || index.columns.size() > 10) {
      return Status::InvalidArgument("index " + index.name + " of table " + t.name +
                                     " must have 1 to 10 columns");
    }
    for (const IndexColumn& key : index.columns) {
      bool found = false;
      for (const Column& c : t.columns) found = found || c.name == key.name;
      if (!found) {
        return Status::InvalidArgument("index " + index.name + " of table " + t.name +
                                       " names no column of it: " + key.name);
      }
    }
    // The counter moves only for primary indexes, because && skips the increment otherwise: the
    // first makes it 1 and passes, a second makes it 2 and is refused.
    if (index.primaryKey && ++primary > 1) {
      return Status::InvalidArgument("table " + t.name + " has more than one primary key");
    }
    // Tested last, so a relationship index that also breaks another rule is reported as
    // InvalidArgument, not NotSupported.
    if (index.foreignKey) {
      return Status::NotSupported("index " + index.name + " of table " + t.name +
                                  ": relationships are not created");
    }
  }
  return Status::Ok();
}

}  // namespace

// An empty list passes.
Status CheckTables(const std::vector<TableSchema>& tables) {
  std::set<std::string> tableNames;
  for (const TableSchema& t : tables) {
    JET_RETURN_IF_ERROR(CheckName("table", t.name));
    // rfind with position 0 can match only at the start, so this is a prefix test: "MSYSdata" is
    // refused, while "MyMSys" is allowed.
    if (Folded(t.name).rfind("msys", 0) == 0) {
      return Status::InvalidArgument("table name " + t.name + " is reserved for system tables");
    }
    if (!tableNames.insert(Folded(t.name)).second) {
      return Status::InvalidArgument("table " + t.name + " is listed twice");
    }
    if (t.columns.empty() || t.columns.size() > 255) {
      return Status::InvalidArgument("table " + t.name + " must have 1 to 255 columns");
    }
    JET_RETURN_IF_ERROR(CheckIndexes(t));
    // Declared inside the loop, so different tables may use the same column names.
    std::set<std::string> columnNames;
    for (const Column& c : t.columns) {
      JET_RETURN_IF_ERROR(CheckName("column", c.name));
      if (!columnNames.insert(Folded(c.name)).second) {
        return Status::InvalidArgument("table " + t.name + " has two columns named " + c.name);
      }
      JET_RETURN_IF_ERROR(CheckColumn(t.name, c));
    }
  }
  return Status::Ok();
}

}  // namespace jet
