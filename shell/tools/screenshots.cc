// Renders the README's two pictures of Pelvora from the program itself, offscreen: the
// menu, and the customer screen with the on-screen keyboard after typing "ŞİĞ" on it.
// Usage: pelvora_screenshots <output folder>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "screens/keyboard.h"
#include "screens/screen_deck.h"
#include "shell/ana_menu.h"
#include "toolkit/ui.h"

namespace {

bool Save(QWidget& window, const QString& path) {
  toolkit::LetEventLoopRunOnce();
  if (window.grab().save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // An offscreen display of 1280x800, large enough for the window's design size.
  QTemporaryDir config;
  const QString screens = config.filePath(QStringLiteral("screens.json"));
  QFile file(screens);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(R"({"screens": [{"name": "shot", "x": 0, "y": 0, "width": 1280, "height": 800,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
  }
  const QByteArray platform = "offscreen:configfile=" + screens.toLocal8Bit();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", platform.constData(), 1);
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
  QDir().mkpath(out);
  QTemporaryDir folder;  // an empty application folder: no data files
  toolkit::SetMessageHook([](const QString&) {});

  shell::AnaMenu window(folder.path());
  window.show();
  QApplication::setActiveWindow(&window);
  if (!Save(window, out + QStringLiteral("/pelvora-menu.png"))) return 1;

  window.menuButton(0)->click();
  for (int key : {34, 35, 23}) window.deck().keyboard().click(key);  // "Ş", "İ", "Ğ"
  if (!Save(window, out + QStringLiteral("/pelvora-screen.png"))) return 1;
  return 0;
}
