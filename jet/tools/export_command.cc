// pelvora-mdb export FILE TABLE: every live row as a JSON array on its own line, values
// in column order, in storage order.
#include "command.h"
#include "json_format.h"

namespace jet::tool {

int RunExport(const std::vector<std::string>& args) {
  auto db = OpenOrReport(args[0]);
  if (!db) return kExitError;
  auto snapshot = db->Read(args[1]);
  if (!snapshot.ok()) return ReportError(snapshot.status());
  std::string out;
  for (const auto& row : (*snapshot)->rows) {
    out.push_back('[');
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out.push_back(',');
      AppendJsonValue(row[i], out);
    }
    out += "]\n";
    if (out.size() > (1 << 16)) {
      if (!WriteOut(out)) return ReportError("cannot write the output");
      out.clear();
    }
  }
  return WriteOut(out) ? kExitOk : ReportError("cannot write the output");
}

}  // namespace jet::tool
