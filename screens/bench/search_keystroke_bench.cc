// Prints the time of one search keystroke on the stock list (find by code, else by name, in
// the order the list shows, set the record source, refresh, select the row found in the
// pick list and repaint it) on 1,000 to
// 1,000,000 stock items in a real data file, median and worst, beside a plain scan of the
// same table, and the first keystroke after a sale saved through the store (a movement line
// and the item's sold total in one transaction). Run: screens_bench [item counts...]; each
// count also gives one line "plot <items> <median> <worst> <after sale>" for the plot.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "screens/pick_list.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/columns.h"
#include "store/record_set.h"
#include "store/table_layouts.h"

namespace {

using Clock = QElapsedTimer;

const QStringList kSyllables = {u"KA"_qs, u"LE"_qs, u"Mİ"_qs, u"ŞE"_qs, u"ÇA"_qs, u"YI"_qs,
                                u"ĞU"_qs, u"DO"_qs, u"Rİ"_qs, u"SU"_qs, u"TÜ"_qs, u"NÖ"_qs,
                                u"BA"_qs, u"Zİ"_qs, u"PE"_qs, u"HI"_qs};

QString RandomName(std::mt19937& rng) {
  std::uniform_int_distribution<int> syllable(0, kSyllables.size() - 1), count(2, 4);
  QString s;
  const int n = count(rng);
  for (int i = 0; i < n; ++i) s += kSyllables[syllable(rng)];
  return s + u' ' + QString::number(rng() % 1000);
}

bool MakeStockFile(const QString& folder, int items) {
  if (!store::CreateDataFiles(folder).ok()) return false;
  auto db = jet::Database::Open(QDir(folder).filePath("DataStok.Mdb").toStdString());
  if (!db.ok()) return false;
  auto t = (*db)->Begin();
  if (!t.ok()) return false;
  std::mt19937 rng(42);
  for (int i = 0; i < items; ++i) {
    const QString name = RandomName(rng);
    const std::vector<jet::Value> row = {
        QStringLiteral("S%1").arg(i, 6, 10, QChar(u'0')).toStdString(),
        name.toStdString(),
        1.0,
        2.0,
        3.0,
        0.0,
        0.0,
        int64_t{0}};
    if (!(*t)->Insert("DataStok", row).ok()) return false;
  }
  return (*t)->Commit().ok();
}

// One keystroke of the stock search, with the store calls the search makes: one find, in
// the order the list is about to show (the code, else the name), then the refresh, and the
// list selects the row found.
void Keystroke(store::DataSource& source, screens::PickList& list, const QString& text) {
  const auto byName = store::RecordSource::OrderedBy("DataStok", "StokAd");
  const auto byCode = store::RecordSource::OrderedBy("DataStok", "StokKod");
  QString column = "StokKod";
  std::shared_ptr<store::RecordSet> found = source.OpenAhead(byCode);
  int row = found->FindRow(store::Criterion::BeginsWith(column, text));
  if (row < 0) {
    column = "StokAd";
    found = source.OpenAhead(byName);
    row = found->FindRow(store::Criterion::BeginsWith(column, text));
  }
  const bool byCodeFound = row >= 0 && column == "StokKod";
  list.setDisplayField(byCodeFound ? "StokKod" : "StokAd");
  source.setRecordSource(byCodeFound ? byCode : byName);
  store::RefreshDataSource(source);
  const std::shared_ptr<store::RecordSet> shown = source.Recordset();
  if (row >= 0 && !shown->ShowsSameRowsAs(*found))
    row = shown->FindRow(store::Criterion::BeginsWith(column, text));
  list.setSelectedRow(row);
  if (row >= 0) shown->SetAbsolutePosition(row);
  if (!qEnvironmentVariableIsSet("NOPAINT")) list.viewport()->repaint();
}

// A sale as the movement screen saves it: the line and the current item's sold total, in one
// transaction on the file, then the movement list refreshed.
double SaveSale(store::DataSource& items, store::DataSource& movements) {
  Clock c;
  c.start();
  {
    auto item = items.Recordset();
    auto line = movements.Recordset();
    store::TransactionScope sale({line.get(), item.get()});
    line->AddNew();
    line->SetField(store::stokhareket::kStokAd, item->Field(store::stok::kStokAd));
    line->SetField(store::stokhareket::kMiktar, QStringLiteral("1"));
    line->SetField(store::stokhareket::kTarih, QDateTime::currentDateTime());
    line->SetField(store::stokhareket::kSatis, 1);
    line->SetField(store::stokhareket::kStokKod, item->Field(store::stok::kStokKod));
    line->Update();
    item->Edit();
    item->AddToField(store::stok::kSatisMiktar, 1);
    item->Update();
    sale.Commit();
  }
  store::RefreshDataSource(movements);
  return c.nsecsElapsed() / 1e6;
}

// CPU time of this thread in ms: what a keystroke costs, whatever else the machine runs.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figures {
  double first = 0, median = 0, worst = 0;
};

Figures Summarise(std::vector<double> ms) {
  Figures f;
  f.first = ms.front();
  ms.erase(ms.begin());
  std::sort(ms.begin(), ms.end());
  f.median = ms[ms.size() / 2];
  f.worst = ms.back();
  return f;
}

void Run(int items) {
  // STORE_BENCH_DIR keeps the data files between runs (making 100,000 rows takes a while).
  QTemporaryDir temp;
  const QString keep = qEnvironmentVariable("STORE_BENCH_DIR");
  const QString folder = keep.isEmpty() ? temp.path() : QDir(keep).filePath(QString::number(items));
  QDir().mkpath(folder);
  Clock fill;
  fill.start();
  if (!QFile::exists(QDir(folder).filePath("DataStok.Mdb")) && !MakeStockFile(folder, items)) {
    std::printf("%d items: could not make the data file\n", items);
    return;
  }
  const double fillSeconds = fill.elapsed() / 1000.0;

  store::TableCache cache;
  store::DataSource source("DataStok", cache), cari("DataCari", cache), har("DataStokHar", cache);
  store::OpenDataSources(folder, cari, source, har);
  // As the stock screen does when it opens.
  for (const char* order : {"StokAd", "StokKod"}) {
    source.SortAhead(store::RecordSource::FromStatement(
        QStringLiteral("Select * From DataStok Order By %1 Asc").arg(order)));
  }
  QStringList names;
  const auto all = source.Recordset();
  for (int row = 0; row < all->RecordCount(); ++row) names << all->TextAt(row, 1);
  screens::PickList list(source, "StokAd", nullptr);
  list.resize(920, 300);
  list.show();
  QCoreApplication::processEvents();

  // What a user types: names letter by letter, codes digit by digit, and misses.
  QStringList texts;
  std::mt19937 rng(7);
  for (int w = 0; w < 20; ++w) {
    const QString name = names[rng() % names.size()];
    for (int k = 1; k <= std::min<int>(6, name.size()); ++k) texts << name.left(k);
    const QString code = QStringLiteral("S%1").arg(rng() % items, 6, 10, QChar(u'0'));
    for (int k = 1; k <= code.size(); ++k) texts << code.left(k);
    texts << QStringLiteral("XQ%1").arg(w);
  }
  std::vector<double> keystroke, keystrokeCpu;
  for (const QString& text : texts) {
    Clock c;
    c.start();
    const double cpu = CpuMs();
    Keystroke(source, list, text);
    keystroke.push_back(c.nsecsElapsed() / 1e6);
    keystrokeCpu.push_back(CpuMs() - cpu);
  }

  // The first keystroke after a sale saved through the store, a few times over.
  std::vector<double> afterSale, sale, afterSaleCpu;
  for (int i = 0; i < 5; ++i) {
    sale.push_back(SaveSale(source, har));
    Clock c;
    c.start();
    const double cpu = CpuMs();
    Keystroke(source, list, texts[(i * 7) % texts.size()]);
    afterSale.push_back(c.nsecsElapsed() / 1e6);
    afterSaleCpu.push_back(CpuMs() - cpu);
  }

  // The plain scan: every row of the already-read table, its name compared with a prefix.
  auto db = jet::Database::Open(source.DatabaseName().toStdString());
  std::vector<double> scan;
  for (int i = 0; i < 50; ++i) {
    Clock c;
    c.start();
    auto snapshot = (*db)->Read("DataStok");
    int hits = 0;
    for (const auto& row : (*snapshot)->rows) {
      if (std::get<std::string>(row[1]).rfind("KA", 0) == 0) ++hits;
    }
    scan.push_back(c.nsecsElapsed() / 1e6 + (hits < 0));
  }
  // Reading the table from the file, as a first start or another program's change needs
  // (a copy gets a handle with nothing cached; a second name would not, since handles follow
  // the file's real path).
  const QString second = QDir(temp.path()).filePath("second.mdb");
  QFile::copy(source.DatabaseName(), second);
  Clock cold;
  cold.start();
  auto fresh = jet::Database::Open(second.toStdString());
  const bool coldOk = fresh.ok() && (*fresh)->Read("DataStok").ok();
  const double coldMs = cold.nsecsElapsed() / 1e6;

  const Figures k = Summarise(keystroke), s = Summarise(scan);
  const double afterSaleWorst = *std::max_element(afterSale.begin(), afterSale.end());
  std::sort(sale.begin(), sale.end());
  std::printf("%7d items (file made in %.1f s), %zu keystrokes\n", items, fillSeconds,
              keystroke.size());
  std::printf(
      "  search keystroke : median %8.3f ms, worst %8.3f ms (first, sorting once: %.1f ms)\n",
      k.median, k.worst, k.first);
  std::printf("  plain scan       : median %8.3f ms, worst %8.3f ms\n", s.median, s.worst);
  std::printf(
      "  after a sale     : worst of 5 first keystrokes %8.3f ms (sale saved: median %.1f ms)\n",
      afterSaleWorst, sale[sale.size() / 2]);
  const Figures kc = Summarise(keystrokeCpu);
  std::printf(
      "  CPU time         : keystroke median %8.3f ms, worst %8.3f ms, first %.1f ms; "
      "worst after a sale %8.3f ms\n",
      kc.median, kc.worst, kc.first, *std::max_element(afterSaleCpu.begin(), afterSaleCpu.end()));
  if (coldOk) std::printf("  table read cold  : %8.3f ms\n", coldMs);
  std::printf("plot %d %.3f %.3f %.3f\n", items, k.median, k.worst, afterSaleWorst);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  QApplication app(argc, argv);
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1000, 10000, 100000, 1000000};
  for (int n : counts) Run(n);
  return 0;
}
