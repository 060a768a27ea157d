/*
 * Reads table definitions from schema JSON into TableSchema objects. The text is first parsed into
 * a tree, then TablesFrom walks it, building each table's columns before its indexes. Shape, types
 * and ranges are checked on the way, and the first problem ends the reading with a message naming
 * the table, column or index where it is known, so no partial list is returned. Members the code
 * does not look up are ignored.
 */
#include "jet/schema_json.h"

#include "schema/column_type_names.h"
#include "schema/json_value.h"

namespace jet {
namespace {

// A missing or null member counts as 0, so callers cannot tell it from a written 0. The max must
// stay within 65535, since the result is narrowed to 16 bits after the check. Spellings such as
// 10.0 are refused by IsInteger.
Result<uint16_t> SmallNumber(const JsonValue* v, const std::string& what, uint32_t max) {
  if (!v || v->kind == JsonValue::Kind::kNull) return uint16_t(0);
  if (!v->IsInteger() || v->number < 0 || v->number > max) {
    return Status::InvalidArgument(what + " must be a whole number from 0 to " +
                                   std::to_string(max));
  }
  return uint16_t(v->number);
}

Result<Column> ColumnFrom(const JsonValue& j, const std::string& table) {
  const JsonValue* name = j.Find("name");
  const JsonValue* type = j.Find("type");
  // Find gives null for anything but an object, so the lookups above may run before this kind
  // check.
  if (j.kind != JsonValue::Kind::kObject || !name || name->kind != JsonValue::Kind::kString ||
      !type || type->kind != JsonValue::Kind::kString) {
    return Status::InvalidArgument("table " + table +
                                   ": every column needs a \"name\" and a \"type\"");
  }
  Column c;
  c.name = name->text;
  auto t = ColumnTypeFromName(type->text);
  if (!t)
    return Status::InvalidArgument("column " + c.name + ": unknown type \"" + type->text + "\"");
  c.type = *t;
  const std::string where = "column " + c.name + " of table " + table + ": ";
  // The size is in bytes, so the limit of 510 allows 255 UTF-16 units in a Text column.
  auto size = SmallNumber(j.Find("size"), where + "size", 510);
  auto precision = SmallNumber(j.Find("precision"), where + "precision", 28);
  auto scale = SmallNumber(j.Find("scale"), where + "scale", 28);
  if (!size.ok()) return size.status();
  if (!precision.ok()) return precision.status();
  if (!scale.ok()) return scale.status();
  c.size = *size;
  c.precision = uint8_t(*precision);
  c.scale = uint8_t(*scale);
  // A Numeric column with no precision, or with 0, gets 18; the encoder counts digits against the
  // precision, and 0 would leave room for nothing but zero.
  if (c.type == ColumnType::kNumeric && c.precision == 0) c.precision = 18;
  return c;
}

// True only for a JSON true. Missing, null and other kinds count as false, so the string "true"
// does not set the flag.
bool Flag(const JsonValue& j, const char* key) {
  const JsonValue* v = j.Find(key);
  return v && v->kind == JsonValue::Kind::kBool && v->boolean;
}

Result<Index> IndexFrom(const JsonValue& j, const std::string& table) {
  const JsonValue* columns = j.Find("columns");
  if (j.kind != JsonValue::Kind::kObject || !columns || columns->kind != JsonValue::Kind::kArray) {
    return Status::InvalidArgument("table " + table + ": every index needs a \"columns\" list");
  }
  Index index;
  index.primaryKey = Flag(j, "primaryKey");
  // A primary key is unique even when the text says "unique": false.
  index.unique = Flag(j, "unique") || index.primaryKey;
  const JsonValue* name = j.Find("name");
  if (name && name->kind == JsonValue::Kind::kString) {
    index.name = name->text;
  } else if (index.primaryKey) {
    index.name = "PrimaryKey";  // as Access names it
  } else {
    return Status::InvalidArgument("table " + table + ": every index needs a \"name\"");
  }
  for (const JsonValue& c : columns->items) {
    const JsonValue* column = c.Find("name");
    const JsonValue* order = c.Find("order");
    if (c.kind != JsonValue::Kind::kObject || !column || column->kind != JsonValue::Kind::kString) {
      return Status::InvalidArgument("index " + index.name + ": every column needs a \"name\"");
    }
    bool descending = order && order->kind == JsonValue::Kind::kString && order->text == "desc";
    // A missing order means ascending. Once given, it must be exactly "asc" or "desc"; null is
    // refused too, although a null "indexes" list is accepted.
    if (order && !descending &&
        !(order->kind == JsonValue::Kind::kString && order->text == "asc")) {
      return Status::InvalidArgument("index " + index.name + ": order must be \"asc\" or \"desc\"");
    }
    // The column name is taken as written and is not compared with the table's columns here.
    index.columns.push_back({column->text, descending});
  }
  return index;
}

Result<std::vector<TableSchema>> TablesFrom(const JsonValue& doc) {
  const JsonValue* tables = doc.Find("tables");
  if (doc.kind != JsonValue::Kind::kObject || !tables || tables->kind != JsonValue::Kind::kArray) {
    return Status::InvalidArgument("the schema needs a \"tables\" list");
  }
  std::vector<TableSchema> out;
  for (const JsonValue& t : tables->items) {
    const JsonValue* name = t.Find("name");
    const JsonValue* columns = t.Find("columns");
    if (t.kind != JsonValue::Kind::kObject || !name || name->kind != JsonValue::Kind::kString ||
        !columns || columns->kind != JsonValue::Kind::kArray) {
      return Status::InvalidArgument("every table needs a \"name\" and a \"columns\" list");
    }
    TableSchema schema;
    schema.name = name->text;
    for (const JsonValue& c : columns->items) {
      JET_ASSIGN_OR_RETURN(Column column, ColumnFrom(c, schema.name));
      schema.columns.push_back(std::move(column));
    }
    // Missing or null means a table without indexes; any other kind but a list is an error.
    if (const JsonValue* indexes = t.Find("indexes");
        indexes && indexes->kind != JsonValue::Kind::kNull) {
      if (indexes->kind != JsonValue::Kind::kArray) {
        return Status::InvalidArgument("table " + schema.name + ": \"indexes\" must be a list");
      }
      for (const JsonValue& i : indexes->items) {
        JET_ASSIGN_OR_RETURN(Index index, IndexFrom(i, schema.name));
        schema.indexes.push_back(std::move(index));
      }
    }
    out.push_back(std::move(schema));
  }
  return out;
}

}  // namespace

// The tree lives only during this call; the schemas hold their own copies of its strings.
Result<std::vector<TableSchema>> TablesFromSchemaJson(std::string_view text) {
  JET_ASSIGN_OR_RETURN(JsonValue doc, ParseJson(text));
  return TablesFrom(doc);
}

}  // namespace jet
