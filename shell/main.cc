// Pelvora: starts the main window on the folder that holds the program, with the Turkish
// number format, and runs until the main window is closed.
#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

#include "shell/ana_menu.h"

int main(int argc, char** argv) {
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Pelvora"));
  QCoreApplication::setOrganizationName(QStringLiteral("Pelvora"));
  // One look on every desktop: buttons are drawn in their own back colours.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  shell::AnaMenu window(QCoreApplication::applicationDirPath());
  window.show();
  return app.exec();
}
