// pelvora-mdb export FILE TABLE: every live row as a JSON array on its own line, values
// in column order, in storage order, written as the table is read.
#include "command.h"
#include "json_format.h"

namespace jet::tool {

int RunExport(const std::vector<std::string>& args) {
  auto db = OpenOrReport(args[0]);
  if (!db) return kExitError;
  // Rows are written as the table is read, so memory does not grow with the table.
  std::string out;
  bool written = true;
  Status s = db->Scan(args[1], [&](RowId, std::vector<Value>& row) -> Result<bool> {
    out.push_back('[');
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out.push_back(',');
      AppendJsonValue(row[i], out);
    }
    out += "]\n";
    if (out.size() > (1 << 16)) {
      written = WriteOut(out);
      out.clear();
    }
    return written;
  });
  if (!written) return ReportError("cannot write the output");
  if (!s.ok()) return ReportError(s);
  return WriteOut(out) ? kExitOk : ReportError("cannot write the output");
}

}  // namespace jet::tool
