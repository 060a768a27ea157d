// The report command's work, apart from its process: reads the arguments, makes the report
// and writes its files. Bad arguments get a message and the usage, with exit status 2.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace reports {

struct CommandOutcome {
  int exitCode = 2;
  QString out;    // the files written, one "Yazıldı: PATH" line each
  QString error;  // the message, for standard error
};

// `args` are those after "report"; `now` is when the report is made, and today for the
// default range.
CommandOutcome RunReportCommand(const QStringList& args, const QDateTime& now);

}  // namespace reports
