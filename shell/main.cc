// Pelvora: starts the main window on the folder that holds the program, with the Turkish
// number format, and runs until the main window is closed. With PELVORA_STARTUP_REPORT set it
// measures its own start-up instead (shell/startup_report.h).
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QStyleFactory>

#include "shell/ana_menu.h"
#include "shell/startup_report.h"

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Pelvora"));
  QCoreApplication::setOrganizationName(QStringLiteral("Pelvora"));
  // One look on every desktop: buttons are drawn in their own back colours.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  shell::AnaMenu window(QCoreApplication::applicationDirPath());
  shell::ArmStartupReport(window, sinceMain);
  window.show();
  return app.exec();
}
