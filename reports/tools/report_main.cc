// pelvora-mdb report NAME FOLDER [--from dd/MM/yyyy] [--to dd/MM/yyyy] [--account CODE]
// --csv|--pdf OUT: the screen's reports from the command line (a scheduled job mails or
// prints the day's), made and written by the same code as the screen. A program of its own
// (pelvora-mdb-report), which pelvora-mdb runs for its "report" command, so the engine's tool
// needs no Qt. Exit 0 when written, 2 for wrong arguments or any failure (the message says
// which).
#include <QGuiApplication>
#include <cstdio>

#include "report_command.h"

int main(int argc, char** argv) {
  // Fonts for the PDF without a display: a scheduled job has none.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const reports::CommandOutcome outcome =
      reports::RunReportCommand(args, QDateTime::currentDateTime());
  const QByteArray out = outcome.out.toUtf8();
  const QByteArray err = outcome.error.toUtf8();
  std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
  if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
      std::fflush(stdout) != 0)
    return 2;
  return outcome.exitCode;
}
