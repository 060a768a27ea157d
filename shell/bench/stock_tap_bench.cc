// Prints the time of a tap on a stock item as the stock list's click makes it: DataStokHar
// re-pointed at the item's movements and refreshed, then the movement grid of the open sale
// screen repainted with them (offscreen, the real main window on the given folder). Taps
// alternate between two items, so each one re-points the source; median and worst per item.
// Then sales of the first item saved as the sale screen saves them (the movement line and the
// item's totals in one transaction, the item's movements shown again): median and worst.
// Run: stock_tap_bench FOLDER CODE [OTHER_CODE] [TAPS]
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QStyleFactory>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "screens/screen.h"
#include "screens/screen_deck.h"
#include "shell/ana_menu.h"
#include "shell/startup_report.h"
#include "store/columns.h"
#include "store/criterion.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/record_set.h"
#include "store/record_source.h"

namespace {

struct Figures {
  std::vector<double> ms;
  int rows = 0;
};

double Tap(store::DataSource& movements, QTableView& grid, const QString& code, int* rows) {
  QElapsedTimer clock;
  clock.start();
  movements.setRecordSource(store::RecordSource::Movements(code));
  store::RefreshDataSource(movements);
  grid.repaint();
  const double ms = clock.nsecsElapsed() / 1e6;
  *rows = movements.Recordset()->RecordCount();
  return ms;
}

// One sale of the current item of `items`, as the sale screen stores it.
double Sale(store::DataSource& movements, store::RecordSet& item) {
  QElapsedTimer clock;
  clock.start();
  {
    auto line = movements.Recordset();
    store::TransactionScope sale({line.get(), &item});
    line->AddNew();
    line->SetField(store::stokhareket::kStokAd, item.Field(store::stok::kStokAd));
    line->SetField(store::stokhareket::kMiktar, QStringLiteral("1"));
    line->SetField(store::stokhareket::kTarih, QDateTime::currentDateTime());
    line->SetField(store::stokhareket::kSatis, 1);
    line->SetField(store::stokhareket::kStokKod, item.Field(store::stok::kStokKod));
    line->Update();
    item.Edit();
    item.AddToField(store::stok::kSatisMiktar, 1);
    item.Update();
    sale.Commit();
  }
  store::RefreshDataSource(movements);
  return clock.nsecsElapsed() / 1e6;
}

void Print(const char* label, const QString& code, Figures f) {
  const double first = f.ms.front();
  std::sort(f.ms.begin() + 1, f.ms.end());
  const double median = f.ms[1 + (f.ms.size() - 1) / 2];
  std::printf("%s %s rows %d first %.2f ms median %.2f ms worst %.2f ms\n", label,
              code.toUtf8().constData(), f.rows, first, median, f.ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  if (argc < 3) {
    std::fprintf(stderr, "usage: stock_tap_bench FOLDER CODE [OTHER_CODE] [TAPS]\n");
    return 2;
  }
  const QString code = QString::fromUtf8(argv[2]);
  const QString other = argc > 3 ? QString::fromUtf8(argv[3]) : QString();
  const int taps = std::max(2, argc > 4 ? std::atoi(argv[4]) : 21);

  QElapsedTimer opening;
  opening.start();
  shell::AnaMenu window(QString::fromUtf8(argv[1]));
  window.show();
  window.menuClick(static_cast<int>(screens::Screen::kStockMovements));
  QCoreApplication::processEvents();
  std::printf("opened in %.0f ms, resident %.1f MB\n", opening.nsecsElapsed() / 1e6,
              shell::ResidentKilobytes() / 1024.0);
  auto* grid = window.findChild<QTableView*>(QStringLiteral("StokHarGrid"));
  if (!grid || !grid->isVisible()) {
    std::fprintf(stderr, "the movement grid is not showing\n");
    return 1;
  }
  store::DataSource& movements = window.deck().dataStokHar();
  Figures mine, others;
  for (int i = 0; i < taps; ++i) {
    mine.ms.push_back(Tap(movements, *grid, code, &mine.rows));
    if (!other.isEmpty()) others.ms.push_back(Tap(movements, *grid, other, &others.rows));
  }
  Print("tap", code, mine);
  if (!other.isEmpty()) Print("tap", other, others);

  // The item as a take holds it: its set read, the record current.
  auto items = window.deck().dataStok().Recordset();
  items->FindFirst(store::Criterion::Equals(QStringLiteral("StokKod"), code));
  if (items->NoMatch()) {
    std::fprintf(stderr, "no item %s\n", code.toUtf8().constData());
    return 1;
  }
  movements.setRecordSource(store::RecordSource::Movements(code));
  store::RefreshDataSource(movements);
  Figures sales;
  for (int i = 0; i < taps; ++i) sales.ms.push_back(Sale(movements, *items));
  sales.rows = movements.Recordset()->RecordCount();
  Print("sale", code, sales);
  std::printf("resident after the taps %.1f MB\n", shell::ResidentKilobytes() / 1024.0);
  return 0;
}
