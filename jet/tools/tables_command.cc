// pelvora-mdb tables FILE: the user tables, one a line, in catalog order.
#include "command.h"

namespace jet::tool {

int RunTables(const std::vector<std::string>& args) {
  auto db = OpenOrReport(args[0]);
  if (!db) return kExitError;
  auto names = db->TableNames();
  if (!names.ok()) return ReportError(names.status());
  std::string out;
  for (const auto& name : *names) out += name + "\n";
  return WriteOut(out) ? kExitOk : ReportError("cannot write the output");
}

}  // namespace jet::tool
