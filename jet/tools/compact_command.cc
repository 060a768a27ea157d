// pelvora-mdb compact FILE: a fresh, dense copy of FILE takes its place (jet/compact.h);
// silent with exit 0 when done. A file holding what the copy would lose is refused with
// exit 1 and left as it was; any other failure leaves it as it was too (exit 2).
#include "command.h"
#include "jet/compact.h"

namespace jet::tool {

int RunCompact(const std::vector<std::string>& args) {
  Status s = CompactDatabase(args[0]);
  if (s.ok()) return kExitOk;
  int code = ReportError(s);
  return s.code() == Code::kNotSupported || s.code() == Code::kInvalidArgument ? kExitProblems
                                                                               : code;
}

}  // namespace jet::tool
