// Pelvora: starts the main window on the folder that holds the program, with the Turkish
// number format, and runs until the main window is closed. With PELVORA_STARTUP_REPORT set it
// measures its own start-up instead (shell/startup_report.h). An installed program keeps its
// data in the user's data folder (shell/data_folder.h); "--tam-ekran" starts it full screen,
// for a till that does nothing else.
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QStyleFactory>

#include "shell/ana_menu.h"
#include "shell/data_folder.h"
#include "shell/startup_report.h"
#include "toolkit/ui.h"

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Pelvora"));
  QCoreApplication::setOrganizationName(QStringLiteral("Pelvora"));
  // One look on every desktop: buttons are drawn in their own back colours.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
#ifdef PELVORA_TEMPLATES_DIR
  const QString templates = QStringLiteral(PELVORA_TEMPLATES_DIR);
#else
  const QString templates;
#endif
  const shell::DataFolder data = shell::PrepareDataFolder(QCoreApplication::applicationDirPath(),
                                                          templates, shell::UserDataFolder());
  if (!data.problem.isEmpty()) toolkit::ShowMessage(nullptr, data.problem);
  shell::AnaMenu window(data.path);
  shell::ArmStartupReport(window, sinceMain);
  if (QCoreApplication::arguments().contains(QStringLiteral("--tam-ekran"))) {
    window.showFullScreen();
  } else {
    window.show();
  }
  return app.exec();
}
