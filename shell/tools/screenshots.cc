// Renders the pictures of Pelvora from the program itself, offscreen: the README's (the
// menu, the customer screen with the on-screen keyboard after typing "ŞİĞ" on it, and "Geri
// Yükle" asking about a backup just taken) and the guide's (docs/kullanim.md), which show a
// small shop worked through the real main window: an account and an item taken, a sale
// saved, and a collection from the account with its statement (also the README's picture of
// screen 3).
// Usage: pelvora_screenshots <output folder>   (the guide's go into <output folder>/kullanim)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "backup/restore_dialog.h"
#include "ledger/design_names.h"
#include "movements/design_names.h"
#include "screens/keyboard.h"
#include "screens/pick_list.h"
#include "screens/screen_deck.h"
#include "shell/ana_menu.h"
#include "testing/screen_driver.h"
#include "testing/shop_folder.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace {

bool Save(QWidget& window, const QString& path) {
  toolkit::LetEventLoopRunOnce();
  if (window.grab().save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

// Types on the on-screen keyboard, then takes the first entry of the list the search showed.
void SearchAndTake(shell::AnaMenu& window, const QString& text, screens::PickList& list) {
  window.deck().keyboard().typeText(text);
  shoptest::ScreenDriver::DoubleClick(list, list.currentIndex().row());
}

bool GuidePictures(const QString& out, const QString& readmeOut) {
  using shoptest::Account;
  using shoptest::Item;
  using shoptest::N;
  using shoptest::T;
  QTemporaryDir folder;
  shoptest::DataFiles shop;
  shop.accounts = {Account("C001", "Ahmet Yılmaz Bakkaliyesi", "0532 111 22 33"),
                   Account("C002", "Ayşe Kırtasiye"), Account("C003", "Demir Nalbur")};
  shop.items = {Item("8690001", T("Şeker 1 kg"), 28, 35, N(40)),
                Item("8690002", T("Çay 500 g"), 60, 75, N(12)),
                Item("8690003", T("Un 5 kg"), 90, 110, N(8)),
                Item("8690004", T("Zeytinyağı 1 l"), 180, 220, N(6))};
  shoptest::WriteDataFiles(folder.path(), shop);
  shell::AnaMenu window(folder.path());
  window.show();
  QApplication::setActiveWindow(&window);
  if (!Save(window, out + QStringLiteral("/menu.png"))) return false;

  window.menuClick(0);
  SearchAndTake(window, QStringLiteral("AHM"), window.deck().cariList());
  if (!Save(window, out + QStringLiteral("/cari.png"))) return false;

  window.menuClick(1);
  SearchAndTake(window, QStringLiteral("ŞEK"), window.deck().stokList());
  if (!Save(window, out + QStringLiteral("/stok.png"))) return false;

  window.menuClick(4);
  SearchAndTake(window, QStringLiteral("AHM"), window.deck().cariList());
  QTest::mouseClick(window.findChild<QWidget*>(movements::names::Label(1)), Qt::LeftButton);
  SearchAndTake(window, QStringLiteral("ŞEK"), window.deck().stokList());
  toolkit::RequestFocus(window.findChild<toolkit::TextBox*>(movements::names::Box(2)));
  window.deck().keyboard().typeText(QStringLiteral("2"));
  if (!Save(window, out + QStringLiteral("/satis-giris.png"))) return false;
  window.findChild<QPushButton*>(movements::names::kSave)->click();
  if (!Save(window, out + QStringLiteral("/satis.png"))) return false;

  // Screen 3: a collection from the account that bought on credit, then its statement.
  window.menuClick(3);
  SearchAndTake(window, QStringLiteral("AHM"), window.deck().cariList());
  toolkit::RequestFocus(window.findChild<toolkit::TextBox*>(ledger::names::kAmount));
  window.deck().keyboard().typeText(QStringLiteral("50"));
  toolkit::RequestFocus(window.findChild<toolkit::TextBox*>(ledger::names::kText));
  window.deck().keyboard().typeText(QStringLiteral("NAKİT"));
  if (!Save(window, out + QStringLiteral("/tahsilat-giris.png"))) return false;
  window.findChild<QPushButton*>(ledger::names::kNew)->click();
  SearchAndTake(window, QStringLiteral("AHM"), window.deck().cariList());
  if (!Save(window, out + QStringLiteral("/cari-hareket.png"))) return false;
  return Save(window, readmeOut + QStringLiteral("/pelvora-ledger.png"));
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
  shoptest::WriteDataFiles(folder.path(), {});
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
  {
    backup::RestoreDialog restore(&window, folder.path(), {});
    restore.show();
    restore.findChild<QListWidget*>(QStringLiteral("Yedekler"))->setCurrentRow(0);
    if (!Save(restore, out + QStringLiteral("/pelvora-restore-list.png"))) return 1;
    restore.findChild<QPushButton*>(QStringLiteral("GeriYukleCmd"))->click();
    if (!Save(restore, out + QStringLiteral("/pelvora-restore-question.png"))) return 1;
  }
  window.close();

  const QString guide = out + QStringLiteral("/kullanim");
  QDir().mkpath(guide);
  return GuidePictures(guide, out) ? 0 : 1;
}
