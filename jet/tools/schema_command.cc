// pelvora-mdb schema FILE: the user tables' definitions as pretty JSON (two-space indent,
// the layout of JSON.stringify(x, null, 2)). Foreign-key index entries are left out.
#include <string>

#include "schema/column_type_names.h"
#include "command.h"
#include "json_format.h"

namespace jet::tool {
namespace {

// Appends "key": value lines of one object at `indent`, with commas between them.
class ObjectWriter {
 public:
  // The brace goes at the current end of `out` with no indent of its own, since the caller has
  // already placed the object after a key or at the start of an array line. The writer keeps a
  // reference, so the string must outlive it.
  ObjectWriter(std::string& out, int indent) : out_(out), indent_(indent) { out_ += "{"; }
  void Field(const std::string& key, const std::string& json) {
    // The comma is written before every field but the first, so no trailing comma can arise
    // however many fields follow.
    out_ += first_ ? "\n" : ",\n";
    first_ = false;
    out_ += std::string(size_t(indent_ + 2), ' ');
    AppendJsonString(key, out_);
    // `json` is copied in as it is: it must already be valid JSON, and a nested value must already
    // be indented for its own depth.
    out_ += ": " + json;
  }
  // An object without fields closes on the same line as "{}". Otherwise the brace gets its own
  // line at `indent`, two spaces left of the keys.
  void Close() { out_ += (first_ ? "" : "\n" + std::string(size_t(indent_), ' ')) + "}"; }

 private:
  std::string& out_;
  int indent_;
  bool first_ = true;
};

std::string Json(const std::string& s) {
  std::string out;
  AppendJsonString(s, out);
  return out;
}
std::string Json(bool b) { return b ? "true" : "false"; }

// A JSON array of already-formatted items, one per line at `indent` + 2.
std::string Array(const std::vector<std::string>& items, int indent) {
  // Empty arrays stay on one line, as JSON.stringify writes them.
  if (items.empty()) return "[]";
  std::string out = "[";
  // With `indent` 2, items start at column 4 and the closing bracket stands at column 2. Only an
  // item's first line is indented here; its later lines carry the indent they were built with.
  for (size_t i = 0; i < items.size(); ++i) {
    out += (i ? ",\n" : "\n") + std::string(size_t(indent + 2), ' ') + items[i];
  }
  return out + "\n" + std::string(size_t(indent), ' ') + "]";
}

std::string ColumnJson(const Column& c, int indent) {
  std::string out;
  ObjectWriter o(out, indent);
  o.Field("name", Json(c.name));
  o.Field("type", Json(std::string(ColumnTypeName(c.type))));
  // A Yes/No column stores size 1, but its value lives in the null mask: no bytes.
  o.Field("size", std::to_string(c.type == ColumnType::kBoolean ? 0 : c.size));
  if (c.type == ColumnType::kNumeric) {
    o.Field("precision", std::to_string(c.precision));
    o.Field("scale", std::to_string(c.scale));
  }
  // Each flag is one bit of the same field. Flags 0x05, for example, give fixedLength and autoLong
  // true, nullable and autoUUID false.
  o.Field("fixedLength", Json((c.flags & 0x01) != 0));
  o.Field("nullable", Json((c.flags & 0x02) != 0));
  o.Field("autoLong", Json((c.flags & 0x04) != 0));
  o.Field("autoUUID", Json((c.flags & 0x40) != 0));
  o.Close();
  return out;
}

std::string IndexJson(const Index& index, int indent) {
  std::string out;
  ObjectWriter o(out, indent);
  o.Field("name", Json(index.name));
  o.Field("primaryKey", Json(index.primaryKey));
  o.Field("unique", Json(index.unique));
  std::vector<std::string> columns;
  for (const auto& c : index.columns) {
    std::string item;
    // The "columns" array sits at `indent` + 2 and its items two further in, hence + 4: for an
    // index at 8, the array is at 10 and each column object at 12. This must change together with
    // the Array call below.
    ObjectWriter col(item, indent + 4);
    col.Field("name", Json(c.name));
    // The std::string is needed: a bare const char* would convert to bool before std::string, pick
    // Json(bool) and print true for both orders.
    col.Field("order", Json(std::string(c.descending ? "desc" : "asc")));
    col.Close();
    columns.push_back(item);
  }
  o.Field("columns", Array(columns, indent + 2));
  o.Close();
  return out;
}

// "a/b.mdb" gives "b.mdb"; a path without a slash comes back whole.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// `args` must hold the path at [0]. The text is built in memory and written once at the end, so an
// error on a later table leaves no half-finished JSON in the output.
int RunSchema(const std::vector<std::string>& args) {
  auto db = OpenOrReport(args[0]);
  if (!db) return kExitError;
  auto names = db->TableNames();
  if (!names.ok()) return ReportError(names.status());
  std::vector<std::string> tables;
  for (const auto& name : *names) {
    auto schema = db->Schema(name);
    if (!schema.ok()) return ReportError(schema.status());
    std::string table;
    // Depth grows by two per level: the root is at 0, its "tables" array at 2, each table at 4,
    // that table's arrays at 6 and their objects at 8.
    ObjectWriter t(table, 4);
    t.Field("name", Json(schema->name));
    t.Field("rowCount", std::to_string(schema->rowCount));
    std::vector<std::string> columns;
    for (const auto& c : schema->columns) columns.push_back(ColumnJson(c, 8));
    t.Field("columns", Array(columns, 6));
    std::vector<std::string> indexes;
    for (const auto& index : schema->indexes) {
      if (!index.foreignKey) indexes.push_back(IndexJson(index, 8));
    }
    t.Field("indexes", Array(indexes, 6));
    t.Close();
    tables.push_back(table);
  }
  std::string out;
  ObjectWriter root(out, 0);
  root.Field("file", Json(BaseName(args[0])));
  root.Field("tables", Array(tables, 2));
  root.Close();
  out += "\n";
  return WriteOut(out) ? kExitOk : ReportError("cannot write the output");
}

}  // namespace jet::tool
