// Renders the pictures of Pelvora from the program itself, offscreen: the README's (the
// menu, the customer screen with the on-screen keyboard after typing "ŞİĞ" on it, "Geri
// Yükle" asking about a backup just taken, screen 3 and two reports) and the guide's
// (docs/kullanim.md), which show a small shop worked through the real main window: an account
// and an item taken, a sale saved, an item's count entered and saved, a collection from the
// account with its statement, and a month of trade in the reports.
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
#include "jet/database.h"
#include "reports/design_names.h"
#include "store/jet_dates.h"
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
#include "store/table_layouts.h"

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

  // The sugar counted: scanned, 40 on the shelf where 38 are on hand after the sale, saved.
  window.menuClick(5);
  toolkit::TextBox* search = window.deck().searchBox(screens::Screen::kCarriedOverStock);
  QTest::keyClicks(search, QStringLiteral("8690001"));
  QTest::keyClick(search, Qt::Key_Return);
  window.deck().keyboard().typeText(QStringLiteral("40"));
  if (!Save(window, out + QStringLiteral("/sayim-giris.png"))) return false;
  window.findChild<QPushButton*>(movements::names::kCountSave)->click();
  if (!Save(window, out + QStringLiteral("/sayim.png"))) return false;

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

// A month of trade up to today, and the table of collections and payments with a few lines.
bool WriteTradingShop(const QString& folder) {
  using shoptest::Account;
  using shoptest::Item;
  using shoptest::L;
  using shoptest::N;
  using shoptest::T;
  const QDate today = QDate::currentDate();
  shoptest::DataFiles shop;
  shop.accounts = {Account("C001", "Ahmet Yılmaz Bakkaliyesi"), Account("C002", "Ayşe Kırtasiye"),
                   Account("C003", "Demir Nalbur"), Account("C004", "Toptan Gıda A.Ş.")};
  const char* names[] = {"Şeker 1 kg", "Çay 500 g", "Un 5 kg", "Zeytinyağı 1 l"};
  const double prices[] = {35, 75, 110, 220};
  shop.items = {
      Item("8690001", T(names[0]), 28, 35, N(40)), Item("8690002", T(names[1]), 60, 75, N(-2)),
      Item("8690003", T(names[2]), 90, 110, N(8)), Item("8690004", T(names[3]), 180, 220, N(6))};
  const char* buyers[] = {"Ahmet Yılmaz Bakkaliyesi", "Ayşe Kırtasiye", "Demir Nalbur"};
  for (int back = 13; back >= 0; --back) {
    const QDate day = today.addDays(-back);
    for (int line = 0; line < 1 + (back * 7) % 5; ++line) {
      const int item = (back + line) % 4;
      const double quantity = 1 + (back + 2 * line) % 4;
      shop.movements.push_back({T(buyers[(back + line) % 3]), T(names[item]), N(quantity),
                                N(prices[item]), N(prices[item] * 0.8), N(quantity * prices[item]),
                                store::ToJetDate(QDateTime(day, QTime(9 + line, 15))), L(1),
                                T(QStringLiteral("869000%1").arg(item + 1).toUtf8().constData())});
    }
    if (back % 6 == 0)
      shop.movements.push_back({T("Toptan Gıda A.Ş."), T(names[1]), N(20), N(60), N(60), N(1200),
                                store::ToJetDate(QDateTime(day, QTime(8, 0))), L(0), T("8690002")});
  }
  shoptest::WriteDataFiles(folder, shop);
  const jet::TableSchema cash = store::CariHareketTable();
  auto db =
      jet::Database::Open(QDir(folder).filePath(QStringLiteral("DataCari.Mdb")).toStdString());
  if (!db.ok()) return false;
  auto tx = (*db)->Begin();
  if (!tx.ok()) return false;
  // The program's empty DataCari.Mdb has the table; a shop's older file would not.
  if (!(*tx)->Schema("CariHareket").ok() && !(*tx)->CreateTable(cash).ok()) return false;
  const auto line = [&](const char* code, int back, double amount, int collection,
                        const char* text) {
    return (*tx)
        ->Insert("CariHareket",
                 {T(code), store::ToJetDate(QDateTime(today.addDays(-back), QTime(17, 0))),
                  N(amount), L(collection), T(text)})
        .ok();
  };
  return line("C001", 10, 500, 1, "Nakit") && line("C002", 5, 250, 1, "Havale") &&
         line("C004", 3, 2000, 0, "Fatura ödemesi") && (*tx)->Commit().ok();
}

// Screen 2 with the daily sales of this month and its chart, then the accounts' balances.
bool ReportPictures(const QString& out, const QString& guide) {
  QTemporaryDir folder;
  if (!WriteTradingShop(folder.path())) {
    std::fprintf(stderr, "cannot write the trading shop\n");
    return false;
  }
  shell::AnaMenu window(folder.path());
  window.show();
  QApplication::setActiveWindow(&window);
  window.menuClick(2);
  window.findChild<QPushButton*>(reports::names::RangeButton(reports::NamedRange::kThisMonth))
      ->click();
  window.findChild<QPushButton*>(reports::names::ReportButton(reports::ReportKind::kDailySales))
      ->click();
  if (!Save(window, guide + QStringLiteral("/rapor-gunluk.png"))) return false;
  if (!Save(window, out + QStringLiteral("/pelvora-report-chart.png"))) return false;
  window
      .findChild<QPushButton*>(reports::names::ReportButton(reports::ReportKind::kAccountBalances))
      ->click();
  if (!Save(window, guide + QStringLiteral("/rapor-bakiye.png"))) return false;
  return Save(window, out + QStringLiteral("/pelvora-report-balances.png"));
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
  return GuidePictures(guide, out) && ReportPictures(out, guide) ? 0 : 1;
}
