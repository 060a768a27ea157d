// Renders the README's pictures of Pelvora from the program itself, offscreen: the menu, the
// customer screen with the on-screen keyboard after typing "ŞİĞ" on it, and "Geri Yükle"
// asking about a backup just taken.
// Usage: pelvora_screenshots <output folder>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "backup/restore_dialog.h"
#include "jet/database.h"
#include "schema_json.h"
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
  QTemporaryDir folder;  // an application folder with the empty data files only
  for (const char* name : {"DataCari", "DataStok"}) {
    QFile schema(QStringLiteral(PELVORA_SCHEMAS "/%1.json").arg(QLatin1String(name)));
    if (!schema.open(QIODevice::ReadOnly)) return 1;
    auto tables = jet::tool::TablesFromSchemaJson(schema.readAll().toStdString());
    const QString file = folder.filePath(QStringLiteral("%1.Mdb").arg(QLatin1String(name)));
    if (!tables.ok() || !jet::Database::Create(QFile::encodeName(file).toStdString(), *tables).ok())
      return 1;
  }
  toolkit::SetMessageHook([](const QString&) {});

  shell::AnaMenu window(folder.path());
  window.show();
  QApplication::setActiveWindow(&window);
  if (!Save(window, out + QStringLiteral("/pelvora-menu.png"))) return 1;

  window.menuButton(0)->click();
  for (int key : {34, 35, 23}) window.deck().keyboard().click(key);  // "Ş", "İ", "Ğ"
  if (!Save(window, out + QStringLiteral("/pelvora-screen.png"))) return 1;

  window.deck().close();
  window.menuButton(shell::AnaMenu::kBackupButton)->click();
  backup::RestoreDialog restore(&window, folder.path(), {});
  restore.show();
  restore.findChild<QListWidget*>(QStringLiteral("Yedekler"))->setCurrentRow(0);
  if (!Save(restore, out + QStringLiteral("/pelvora-restore-list.png"))) return 1;
  restore.findChild<QPushButton*>(QStringLiteral("GeriYukleCmd"))->click();
  if (!Save(restore, out + QStringLiteral("/pelvora-restore-question.png"))) return 1;
  return 0;
}
