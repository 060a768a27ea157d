// Prints what opening an account's statement and balance costs on screen 3, through the real
// host of the screens: an account with 10,000 lines (9,000 movements among every movement of
// a data file, and 1,000 collections and payments) beside one with 10, in the same run. The
// first opening without the start-up preparation (the movements' title → rows map made by the
// opening), the preparation itself, then openings with it done, each the median of several.
//
// usage: ledger_statement_bench FOLDER   (FOLDER holds a DataStok.Mdb with many movements)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "jet/database.h"
#include "ledger/ledger_screen.h"
#include "records/records.h"
#include "screens/pick_list.h"
#include "statement_grid.h"
#include "store/table_layouts.h"
#include "testing/screen_driver.h"
#include "toolkit/text_box.h"

namespace {

jet::Value Date(int n) { return jet::DateTime{46000.0 + n / 1000.0}; }

bool Said(const jet::Status& s) {
  if (!s.ok()) std::fprintf(stderr, "%s\n", s.ToString().c_str());
  return s.ok();
}

// The two accounts' rows added to a copy of the folder's files.
bool AddAccounts(const QString& folder) {
  {
    auto stock = jet::Database::Open((folder + "/DataStok.Mdb").toStdString());
    if (!Said(stock.status())) return false;
    auto tx = (*stock)->Begin();
    if (!tx.ok()) return false;
    for (int i = 0; i < 9008; ++i) {
      const std::string title = i < 9000 ? "Yoğun Müşteri" : "Seyrek Müşteri";
      if (!(*tx)
               ->Insert("StokHareket", {title, std::string("Mal"), 1.0, 10.0, 5.0, 10.0 + i,
                                        Date(i), int64_t{i % 5 ? 1 : 0}, std::string("S1")})
               .ok())
        return false;
    }
    if (!Said((*tx)->Commit())) return false;
  }
  QFile::remove(folder + "/DataCari.Mdb");
  auto cari = jet::Database::Create((folder + "/DataCari.Mdb").toStdString(),
                                    {store::DataCariTable(), store::CariHareketTable()});
  if (!Said(cari.status())) return false;
  auto tx = (*cari)->Begin();
  if (!tx.ok()) return false;
  for (int a = 0; a < 1000; ++a) {
    const std::string code = "C" + std::to_string(a);
    const std::string title = a == 1 ? "Yoğun Müşteri" : a == 2 ? "Seyrek Müşteri" : "Cari " + code;
    if (!Said((*tx)
                  ->Insert("DataCari",
                           {code, title, jet::Null{}, jet::Null{}, jet::Null{}, jet::Null{}})
                  .status()))
      return false;
  }
  for (int i = 0; i < 1002; ++i) {
    const std::string code = i < 1000 ? "C1" : "C2";
    if (!(*tx)
             ->Insert("CariHareket",
                      {code, Date(i * 9), 5.0 + i, int64_t{i % 2}, std::string("kasa")})
             .ok())
      return false;
  }
  return Said((*tx)->Commit());
}

double TakeMs(shoptest::ScreenDriver& driver, const QString& code) {
  driver.searchBox(screens::Screen::kAccountMovements)->setText(code);
  QApplication::processEvents();  // the list shows the entry found before it is taken
  QElapsedTimer timer;
  timer.start();
  Q_EMIT driver.cariList().chosen();
  return timer.nsecsElapsed() / 1e6;
}

int Rows(shoptest::ScreenDriver& driver) {
  return driver.control<ledger::StatementGrid>(QStringLiteral("CariHarGrid"))->model()->rowCount();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: ledger_statement_bench FOLDER\n");
    return 2;
  }
  QTemporaryDir work;
  if (!QFile::copy(QString::fromLocal8Bit(argv[1]) + "/DataStok.Mdb",
                   work.filePath("DataStok.Mdb")) ||
      !AddAccounts(work.path())) {
    std::fprintf(stderr, "cannot make the files\n");
    return 1;
  }
  uint32_t movements = 0;
  {
    auto db = jet::Database::Open(work.filePath("DataStok.Mdb").toStdString());
    if (db.ok()) {
      auto count = (*db)->RowCount("StokHareket");
      if (count.ok()) movements = *count;
    }
  }
  std::printf("StokHareket rows: %u\n", movements);
  shoptest::DataFiles files;
  files.copiedFrom = work.path();
  const std::vector<shoptest::ScreenDriver::Installer> installers = {
      [](screens::ScreenHost& host) { records::InstallRecordScreens(host); },
      [](screens::ScreenHost& host) { ledger::InstallLedgerScreen(host); }};

  {  // Without the preparation: the first opening makes the map.
    shoptest::ScreenDriver driver(files, installers);
    driver.Open(screens::Screen::kAccountMovements);
    const double first = TakeMs(driver, "C1");
    std::printf("first opening, no preparation, 10,000 lines (%d rows): %.1f ms\n", Rows(driver),
                first);
  }
  shoptest::ScreenDriver driver(files, installers);
  QElapsedTimer timer;
  timer.start();
  bool prepared = false;
  driver.host().prepareAhead([&] { prepared = true; });
  while (!prepared) QApplication::processEvents();
  std::printf("start-up preparation (both lists' orders and the title map): %.0f ms\n",
              timer.nsecsElapsed() / 1e6);
  driver.Open(screens::Screen::kAccountMovements);
  const double afterPreparation = TakeMs(driver, "C1");
  std::printf("first opening after it, 10,000 lines: %.1f ms (%d rows)\n", afterPreparation,
              Rows(driver));
  std::vector<double> big, small;
  for (int i = 0; i < 7; ++i) {
    big.push_back(TakeMs(driver, "C1"));
    small.push_back(TakeMs(driver, "C2"));
  }
  std::printf(
      "later openings, median of 7: 10,000 lines %.1f ms, 10 lines %.1f ms (%d rows), "
      "ratio %.0f\n",
      Median(big), Median(small), Rows(driver), Median(big) / Median(small));
  return 0;
}
