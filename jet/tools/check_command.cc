// pelvora-mdb check FILE: silent with exit 0 when the file is sound; otherwise one line
// per problem on standard output and exit 1.
#include "command.h"
#include "jet/check.h"

namespace jet::tool {

int RunCheck(const std::vector<std::string>& args) {
  auto problems = CheckDatabase(args[0]);
  if (!problems.ok()) return ReportError(problems.status());
  std::string out;
  for (const auto& line : *problems) out += line + "\n";
  if (!WriteOut(out)) return ReportError("cannot write the output");
  return problems->empty() ? kExitOk : kExitProblems;
}

}  // namespace jet::tool
