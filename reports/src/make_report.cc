/*
 * Reads the stock and account tables row by row and folds them into the rows, totals, summary
 * lines and chart bars of one Report. MakeReport checks the request, fills in what is common to
 * the reports and hands over to the function of the asked kind. That function runs one or more
 * TableScans, whose visitors add to local aggregates, and only then orders the results and fills
 * the report. Movements name their account by title and cash lines by code, so the account reports
 * match each table by its own key. The first failure ends the work and no partly filled report is
 * returned.
 */
#include "reports/make_report.h"

#include <QDir>
#include <algorithm>
#include <map>
#include <unordered_map>

#include "jet/database.h"
#include "ledger/account_rules.h"
#include "sales_by_code.h"
#include "store/jet_dates.h"
#include "store/turkish_number.h"

namespace reports {
namespace {

using jet::Value;

// A cell read as a number; no value counts as 0.
double Number(const Value& v) {
  // Each numeric type a cell can hold is tried in turn; a text or a date also ends up as 0.
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* f = std::get_if<float>(&v)) return *f;
  if (const auto* i = std::get_if<int64_t>(&v)) return double(*i);
  // Currency is held as an integer scaled by 10,000: 12345600 is 1234.56.
  if (const auto* c = std::get_if<jet::Currency>(&v)) return double(c->scaled) / 10000.0;
  // A true counts as 1, so a flag column can be tested with Number(v) != 0 whether it is stored as
  // a yes/no or as a number.
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

// The stored bytes without a copy. The reference points into the cell, or to a shared empty string
// when the cell holds no text, so it must not be kept beyond the row's visit.
const std::string& Bytes(const Value& v) {
  static const std::string kNone;
  const auto* s = std::get_if<std::string>(&v);
  return s ? *s : kNone;
}

QString Text(const Value& v) { return QString::fromStdString(Bytes(v)); }

// Null when the cell holds no date; callers test for it and leave such a row out. The pointer is
// into the cell and lasts no longer than it.
const jet::DateTime* Moment(const Value& v) { return std::get_if<jet::DateTime>(&v); }

jet::Status Failed(const QString& text) { return jet::Status::IoError(text.toStdString()); }

// One table of one data file, read row by row with its columns found by name.
class TableScan {
 public:
  // Nothing is opened here: a missing or unreadable file shows up as the status of the first call.
  TableScan(const QString& folder, const QString& file, const QString& table)
      : path_(QDir(folder).filePath(file)), file_(file), table_(table) {}

  // Whether the file has the table (a file from before the table was added has not).
  jet::Result<bool> Exists() {
    // Names are compared without regard to case, as Run does for the columns.
    JET_RETURN_IF_ERROR(Open());
    auto names = db_->TableNames();
    if (!names.ok()) return Failed(Unreadable(names.status()));
    for (const std::string& name : *names)
      if (QString::fromStdString(name).compare(table_, Qt::CaseInsensitive) == 0) return true;
    return false;
  }

  // The row count the table's definition stores: a size to reserve for, no row read.
  jet::Result<uint32_t> RowCount() {
    JET_RETURN_IF_ERROR(Open());
    auto count = db_->RowCount(table_.toStdString());
    if (!count.ok()) return Failed(Unreadable(count.status()));
    return *count;
  }

  // Calls `visit` with each row's cells of `columns`, in that order.
  template <class Visit>
  jet::Status Run(std::initializer_list<const char*> columns, Visit visit) {
    // The columns are resolved to positions once, before the scan, so a missing column is reported
    // by name before any row is visited. The visitor's indexes follow the order of `columns`, not
    // the order in the table: c[0] is the first name asked for.
    JET_RETURN_IF_ERROR(Open());
    auto schema = db_->Schema(table_.toStdString());
    if (!schema.ok()) return Failed(Unreadable(schema.status()));
    std::vector<size_t> at;
    for (const char* name : columns) {
      const auto found =
          std::find_if(schema->columns.begin(), schema->columns.end(), [&](const jet::Column& c) {
            return QString::fromStdString(c.name).compare(QLatin1String(name),
                                                          Qt::CaseInsensitive) == 0;
          });
      if (found == schema->columns.end()) {
        return Failed(QStringLiteral("%1 dosyasının %2 tablosunda %3 sütunu yok.")
                          .arg(file_, table_, QLatin1String(name)));
      }
      at.push_back(size_t(found - schema->columns.begin()));
    }
    // One vector serves all rows. Its pointers are set again for each row and lead into that row,
    // so a visitor has to copy whatever it keeps.
    std::vector<const Value*> cells(at.size());
    const jet::Status s = db_->Scan(table_.toStdString(),
                                    [&](jet::RowId, std::vector<Value>& row) -> jet::Result<bool> {
                                      for (size_t i = 0; i < at.size(); ++i) cells[i] = &row[at[i]];
                                      // The visitor returns nothing, so it cannot stop the scan or
                                      // fail it; it skips a row by returning early.
                                      visit(cells);
                                      return true;
                                    });
    if (!s.ok()) return Failed(Unreadable(s));
    return jet::Status::Ok();
  }

 private:
  // The database is opened on first use and kept in db_, so several calls on one TableScan, such
  // as RowCount and then Run, share one opening.
  jet::Status Open() {
    if (db_) return jet::Status::Ok();
    auto db = jet::Database::Open(QDir::toNativeSeparators(path_).toStdString());
    if (!db.ok()) return Failed(Unreadable(db.status()));
    db_ = *db;
    return jet::Status::Ok();
  }
  // Names the file without its folder and appends the engine's own message.
  QString Unreadable(const jet::Status& s) const {
    return QStringLiteral("%1 okunamadı: %2").arg(file_, QString::fromStdString(s.message()));
  }

  QString path_, file_, table_;
  std::shared_ptr<jet::Database> db_;
};

using Cells = std::vector<const Value*>;

// Each call makes a new TableScan with its own opening of the file; keep the object, as TopSellers
// does, to ask it more than one thing.
TableScan Movements(const QString& folder) {
  return TableScan(folder, kStockFile, QStringLiteral("StokHareket"));
}
TableScan Items(const QString& folder) {
  return TableScan(folder, kStockFile, QStringLiteral("DataStok"));
}
TableScan Accounts(const QString& folder) {
  return TableScan(folder, kAccountFile, QStringLiteral("DataCari"));
}
TableScan CashLines(const QString& folder) { return TableScan(folder, kAccountFile, kCashTable); }

// Any value but 0 marks a sale; an empty cell reads as 0 and so takes the other kind.
ledger::LineKind MovementKind(const Value& satis) {
  return ledger::KindOfMovement(Number(satis) != 0);
}
// The same reading for cash lines, with `Tahsilat` as the flag.
ledger::LineKind CashKind(const Value& tahsilat) {
  return ledger::KindOfCashLine(Number(tahsilat) != 0);
}

// The days of a range as day numbers, both included.
struct DaySpan {
  // Whole days are compared, so the time of day does not matter: a movement late in the evening of
  // the last day is still inside.
  qint64 first, last;
  explicit DaySpan(const DateRange& r)
      : first(store::DayNumber(r.from)), last(store::DayNumber(r.to)) {}
  bool Holds(qint64 day) const { return day >= first && day <= last; }
};

QString RangeText(const DateRange& r) {
  return QStringLiteral("%1 - %2").arg(r.from.toString(QStringLiteral("dd.MM.yyyy")),
                                       r.to.toString(QStringLiteral("dd.MM.yyyy")));
}

QString Amount(double value) {
  return store::FormatTurkishNumber(value, {.grouped = true, .decimals = 2});
}

// Adds the cells and the row's mark together, which keeps `marked` at one entry per row. The cells
// are row-major, so a row must pass exactly as many as the report has columns, with a null
// QVariant for an empty one; one too few would shift every row after it.
void AddRow(Report& report, std::initializer_list<QVariant> cells, bool marked = false) {
  report.cells.insert(report.cells.end(), cells.begin(), cells.end());
  report.marked.push_back(marked);
}

// --- Günlük Satış

struct DayTotals {
  // The line counts are doubles too, because a kCount cell holds a double.
  double saleLines = 0, saleQuantity = 0, saleAmount = 0;
  double purchaseLines = 0, purchaseQuantity = 0, purchaseAmount = 0;
};

jet::Status DailySales(const QString& folder, const DateRange& range, Report& report) {
  const DaySpan span(range);
  // Ordered by day number, so the rows and bars come out oldest first without a sort.
  std::map<qint64, DayTotals> days;
  JET_RETURN_IF_ERROR(
      Movements(folder).Run({"Tarih", "Satis", "Miktar", "Tutar"}, [&](const Cells& c) {
        const jet::DateTime* when = Moment(*c[0]);
        // A movement without a date belongs to no day and is left out.
        if (!when) return;
        const qint64 day = store::DayNumber(*when);
        if (!span.Holds(day)) return;
        // The first movement of a day creates its totals at zero. Days without movements never get
        // an entry, hence no row and no bar.
        DayTotals& t = days[day];
        if (MovementKind(*c[1]) == ledger::LineKind::kSale) {
          t.saleLines += 1;
          t.saleQuantity += Number(*c[2]);
          t.saleAmount += Number(*c[3]);
        } else {
          t.purchaseLines += 1;
          t.purchaseQuantity += Number(*c[2]);
          t.purchaseAmount += Number(*c[3]);
        }
      }));
  report.columns = {{QStringLiteral("Tarih"), CellKind::kDay},
                    {QStringLiteral("Satış Satırı"), CellKind::kCount},
                    {QStringLiteral("Satış Miktarı"), CellKind::kNumber},
                    {QStringLiteral("Satış Tutarı"), CellKind::kNumber},
                    {QStringLiteral("Alış Satırı"), CellKind::kCount},
                    {QStringLiteral("Alış Miktarı"), CellKind::kNumber},
                    {QStringLiteral("Alış Tutarı"), CellKind::kNumber}};
  DayTotals all;
  report.chartTitle = QStringLiteral("Günlük Satış Tutarı");
  for (const auto& [day, t] : days) {
    const QDate date = store::DateOfDay(day);
    AddRow(report, {date, t.saleLines, t.saleQuantity, t.saleAmount, t.purchaseLines,
                    t.purchaseQuantity, t.purchaseAmount});
    // The bar shows sales only; purchases are in the table but not in the chart.
    report.bars.push_back({date.toString(QStringLiteral("dd.MM")), t.saleAmount});
    all.saleLines += t.saleLines;
    all.saleQuantity += t.saleQuantity;
    all.saleAmount += t.saleAmount;
    all.purchaseLines += t.purchaseLines;
    all.purchaseQuantity += t.purchaseQuantity;
    all.purchaseAmount += t.purchaseAmount;
  }
  report.totals = {QStringLiteral("Toplam"), all.saleLines,     all.saleQuantity,
                   all.saleAmount,           all.purchaseLines, all.purchaseQuantity,
                   all.purchaseAmount};
  // One map entry is one day with at least one movement, so the size is the count of such days.
  report.summary << QStringLiteral("Hareketli gün: %1").arg(days.size());
  return jet::Status::Ok();
}

// --- Stok Durumu

jet::Status StockStatus(const QString& folder, Report& report) {
  // `cost` and `sale` are values of the whole quantity, not unit prices: 4 pieces with a cost of
  // 10 and a price of 15 give 40 and 60.
  struct Item {
    QString code, name;
    double quantity, cost, sale;
  };
  std::vector<Item> items;
  JET_RETURN_IF_ERROR(
      Items(folder).Run({"StokKod", "StokAd", "Adet", "Maliyet", "Fiyat"}, [&](const Cells& c) {
        const double quantity = Number(*c[2]);
        items.push_back({Text(*c[0]), Text(*c[1]), quantity, quantity * Number(*c[3]),
                         quantity * Number(*c[4])});
      }));
  // Stable, so items with the same code stay in the order the table gave them. QString's <
  // compares code units, not by the rules of a language.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.code < b.code; });
  report.columns = {{QStringLiteral("Stok Kod"), CellKind::kText},
                    {QStringLiteral("Stok Adı"), CellKind::kText},
                    {QStringLiteral("Adet"), CellKind::kNumber},
                    {QStringLiteral("Maliyet Değeri"), CellKind::kNumber},
                    {QStringLiteral("Satış Değeri"), CellKind::kNumber}};
  // The row count is known by now, so the cells are allocated once and not moved as they grow.
  report.cells.reserve(items.size() * report.columns.size());
  double quantity = 0, cost = 0, sale = 0;
  int negative = 0;
  for (Item& item : items) {
    // A negative quantity marks the row and is still summed: -3 pieces at a cost of 10 lower the
    // cost total by 30.
    const bool below = item.quantity < 0;
    negative += below;
    quantity += item.quantity;
    cost += item.cost;
    sale += item.sale;
    // The texts are moved out, so after this loop `items` is good only for its size and its
    // numbers.
    AddRow(report,
           {std::move(item.code), std::move(item.name), item.quantity, item.cost, item.sale},
           below);
  }
  report.totals = {QStringLiteral("Toplam"), QVariant(), quantity, cost, sale};
  report.summary << QStringLiteral("Stok kartı: %1").arg(items.size());
  // The hint appears only when a row is marked.
  if (negative > 0) {
    report.summary << QStringLiteral(
                          "Eksi adetli kart: %1 (işaretli; Devir Stok Girişi ile sayımla "
                          "düzeltilebilir)")
                          .arg(negative);
  }
  return jet::Status::Ok();
}

// --- the accounts

struct Account {
  QString code, title;
};

jet::Result<std::vector<Account>> ReadAccounts(const QString& folder) {
  std::vector<Account> accounts;
  // Kept in the table's order; the callers sort or search the list themselves.
  JET_RETURN_IF_ERROR(Accounts(folder).Run({"CariKod", "Unvan"}, [&](const Cells& c) {
    accounts.push_back({Text(*c[0]), Text(*c[1])});
  }));
  return accounts;
}

// Calls `line(cells, kind)` for each collection or payment, when the file has the table.
template <class Line>
jet::Status ForEachCashLine(const QString& folder, std::initializer_list<const char*> columns,
                            Line line) {
  TableScan scan = CashLines(folder);
  // Run would fail on a table that is not there, so its existence is asked first. A file without
  // it simply has no cash lines, and the caller's aggregates stay at zero.
  JET_ASSIGN_OR_RETURN(const bool exists, scan.Exists());
  if (!exists) return jet::Status::Ok();
  return scan.Run(columns, line);
}

jet::Status AccountBalances(const QString& folder, Report& report) {
  // The accounts are read first, then movements are gathered by title and cash lines by code. The
  // two are joined per account below, which takes one pass over each table instead of a search for
  // every account.
  JET_ASSIGN_OR_RETURN(const std::vector<Account> accounts, ReadAccounts(folder));
  // Keyed by the bytes as stored, so a movement costs no conversion.
  std::unordered_map<std::string, ledger::AccountTotals> byTitle, byCode;
  JET_RETURN_IF_ERROR(Movements(folder).Run({"CariUnvan", "Satis", "Tutar"}, [&](const Cells& c) {
    byTitle[Bytes(*c[0])].Add(MovementKind(*c[1]), Number(*c[2]));
  }));
  JET_RETURN_IF_ERROR(ForEachCashLine(
      folder, {"CariKod", "Tahsilat", "Tutar"},
      [&](const Cells& c) { byCode[Bytes(*c[0])].Add(CashKind(*c[1]), Number(*c[2])); }));

  // Points into `accounts`, which must stay unchanged and outlive the lines; the sort then moves
  // small records and no texts.
  struct Line {
    const Account* account;
    ledger::AccountTotals totals;
  };
  std::vector<Line> lines;
  for (const Account& a : accounts) {
    Line line{&a, {}};
    // Each map supplies only its own half: sales and purchases come from the movements,
    // collections and payments from the cash lines. An account found in neither keeps zeros and
    // still gets a row.
    if (auto m = byTitle.find(a.title.toStdString()); m != byTitle.end()) {
      line.totals.sales = m->second.sales;
      line.totals.purchases = m->second.purchases;
    }
    if (auto k = byCode.find(a.code.toStdString()); k != byCode.end()) {
      line.totals.collections = k->second.collections;
      line.totals.payments = k->second.payments;
    }
    lines.push_back(line);
  }
  // The largest debt first; accounts of one balance by their code.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    // Exact comparison of the balances; only equal ones fall through to the code, so the order is
    // the same on every run over the same data.
    if (a.totals.Balance() != b.totals.Balance()) return a.totals.Balance() > b.totals.Balance();
    return a.account->code < b.account->code;
  });
  report.columns = {
      {QStringLiteral("Cari Kod"), CellKind::kText},   {QStringLiteral("Ünvan"), CellKind::kText},
      {QStringLiteral("Satış"), CellKind::kNumber},    {QStringLiteral("Alış"), CellKind::kNumber},
      {QStringLiteral("Tahsilat"), CellKind::kNumber}, {QStringLiteral("Ödeme"), CellKind::kNumber},
      {QStringLiteral("Bakiye"), CellKind::kNumber},   {QStringLiteral("Durum"), CellKind::kText}};
  ledger::AccountTotals all;
  // The two sides are kept apart because they cancel out in the overall balance: accounts at 500
  // and -200 give 500 owed to the shop and 200 owed by it, while the total row shows 300.
  double owedToShop = 0, owedByShop = 0;
  for (const Line& line : lines) {
    const ledger::AccountTotals& t = line.totals;
    const double balance = t.Balance();
    AddRow(report, {line.account->code, line.account->title, t.sales, t.purchases, t.collections,
                    t.payments, balance, ledger::BalanceSide(balance)});
    all.sales += t.sales;
    all.purchases += t.purchases;
    all.collections += t.collections;
    all.payments += t.payments;
    if (balance > 0)
      owedToShop += balance;
    else
      owedByShop -= balance;
  }
  // Sums of the listed rows; the side is worked out from the summed balance, not from the rows'
  // sides.
  report.totals = {
      QStringLiteral("Toplam"), QVariant(),   all.sales,     all.purchases,
      all.collections,          all.payments, all.Balance(), ledger::BalanceSide(all.Balance())};
  report.summary << QStringLiteral("Alacağımız (borçlu hesaplar): %1").arg(Amount(owedToShop))
                 << QStringLiteral("Borcumuz (alacaklı hesaplar): %1").arg(Amount(owedByShop));
  return jet::Status::Ok();
}

// --- Cari Ekstre

jet::Status AccountStatement(const QString& folder, const QString& code, const DateRange& range,
                             Report& report) {
  // The account is looked up first, so an unknown code fails before any movement is read, and its
  // title is at hand for matching the movements.
  JET_ASSIGN_OR_RETURN(const std::vector<Account> accounts, ReadAccounts(folder));
  const auto account = std::find_if(accounts.begin(), accounts.end(),
                                    [&](const Account& a) { return a.code == code; });
  if (account == accounts.end()) {
    return jet::Status::NotFound(
        QStringLiteral("\"%1\" kodlu cari hesap bulunamadı.").arg(code).toStdString());
  }
  // Replaces the general title set by MakeReport.
  report.title = QStringLiteral("Cari Ekstre: %1 %2").arg(account->code, account->title);
  report.account = account->code;
  const DaySpan span(range);
  // Lines before the range are only summed into the balance brought forward; lines after it
  // are left out, so memory holds the range's lines of this one account.
  double broughtForward = 0;
  std::vector<ledger::StatementLine> lines;
  // Sorts one line of either table into its place by day. For a range of 10 to 20 December, a line
  // of the 5th changes only the balance brought forward, one of the 15th is kept and one of the
  // 21st is dropped. Lines without a date count nowhere.
  const auto take = [&](const Value& when, ledger::LineKind kind, double amount, QString text) {
    const jet::DateTime* moment = Moment(when);
    if (!moment) return;
    const qint64 day = store::DayNumber(*moment);
    if (day < span.first) {
      broughtForward += ledger::OwedChange(kind, amount);
    } else if (day <= span.last) {
      // Without a time zone: no zone is looked up to make a line's moment or to order it.
      lines.push_back({store::FromJetDate(*moment, Qt::UTC), kind, amount, std::move(text)});
    }
  };
  // Converted to bytes once, so that each row costs a plain comparison and only matching rows have
  // their texts converted. The match is exact, letter case included.
  const std::string title = account->title.toStdString();
  JET_RETURN_IF_ERROR(Movements(folder).Run(
      {"CariUnvan", "Tarih", "Satis", "Tutar", "StokKod"}, [&](const Cells& c) {
        if (Bytes(*c[0]) != title) return;
        take(*c[1], MovementKind(*c[2]), Number(*c[3]), Text(*c[4]));
      }));
  const std::string codeBytes = code.toStdString();
  // Added after the movements, so `lines` is not yet in order of time here.
  JET_RETURN_IF_ERROR(ForEachCashLine(folder, {"CariKod", "Tarih", "Tahsilat", "Tutar", "Aciklama"},
                                      [&](const Cells& c) {
                                        if (Bytes(*c[0]) != codeBytes) return;
                                        take(*c[1], CashKind(*c[2]), Number(*c[3]), Text(*c[4]));
                                      }));
  // Has to come after both scans and before the rows are built, since the rows use the `running`
  // it leaves in each line.
  ledger::OrderAndRun(lines);

  report.columns = {{QStringLiteral("Tarih"), CellKind::kMoment},
                    {QStringLiteral("İşlem"), CellKind::kText},
                    {QStringLiteral("Açıklama"), CellKind::kText},
                    {QStringLiteral("Tutar"), CellKind::kNumber},
                    {QStringLiteral("Bakiye"), CellKind::kNumber}};
  // The opening row is there even when the range has no lines. Its amount is null, so the cell
  // stays empty and is not shown as 0,00.
  AddRow(report, {QDateTime(range.from, QTime(0, 0)), QStringLiteral("Devir"),
                  QStringLiteral("Önceki bakiye"), QVariant(), broughtForward});
  ledger::AccountTotals inRange;
  for (const ledger::StatementLine& line : lines) {
    // `running` covers the range alone, so the earlier balance is added to each row: with 100
    // brought forward, running values of 50 and 20 show as 150 and 120.
    AddRow(report, {line.when, ledger::KindCaption(line.kind), line.text, line.amount,
                    broughtForward + line.running});
    inRange.Add(line.kind, line.amount);
  }
  // The four sums below cover the range only, but the closing balance includes what was brought
  // forward. No totals row is set for this report.
  const double closing = broughtForward + inRange.Balance();
  report.summary << QStringLiteral("Satış: %1").arg(Amount(inRange.sales))
                 << QStringLiteral("Alış: %1").arg(Amount(inRange.purchases))
                 << QStringLiteral("Tahsilat: %1").arg(Amount(inRange.collections))
                 << QStringLiteral("Ödeme: %1").arg(Amount(inRange.payments))
                 << QStringLiteral("Bakiye: %1 %2")
                        .arg(Amount(closing), ledger::BalanceSide(closing))
                        .trimmed();
  return jet::Status::Ok();
}

// --- En Çok Satanlar

constexpr size_t kTopCount = 20;

jet::Status TopSellers(const QString& folder, const DateRange& range, Report& report) {
  const DaySpan span(range);
  // As many codes as the shop has items, or its movements if fewer, so the table does not
  // grow while the movements are read and a small shop's stays small.
  TableScan movements = Movements(folder);
  // Taken from the table definitions, so sizing the table reads no rows. With 5,000 items and 300
  // movements the smaller number, 300, is passed on.
  JET_ASSIGN_OR_RETURN(const uint32_t items, Items(folder).RowCount());
  JET_ASSIGN_OR_RETURN(const uint32_t lines, movements.RowCount());
  SalesByCode byCode(std::min(items, lines));
  double allSales = 0;
  JET_RETURN_IF_ERROR(movements.Run({"Tarih", "Satis", "StokKod", "StokAd", "Miktar", "Tutar"},
                                    [&](const Cells& c) {
                                      const jet::DateTime* when = Moment(*c[0]);
                                      // The null test stands first, because the day is read
                                      // through the pointer.
                                      if (!when || !span.Holds(store::DayNumber(*when))) return;
                                      if (MovementKind(*c[1]) != ledger::LineKind::kSale) return;
                                      const double amount = Number(*c[5]);
                                      byCode.Add(Bytes(*c[2]), Bytes(*c[3]), Number(*c[4]), amount);
                                      // Summed over every sale in the range, including those of
                                      // codes that do not make the list.
                                      allSales += amount;
                                    }));
  // Must follow the last Add and come before size, ForEach and nameOf read the results.
  byCode.Flush();
  // Pointers to the entries inside byCode, so nothing may be added to it from here on and it must
  // outlive `ranked`.
  std::vector<const SalesByCode::Sold*> ranked;
  ranked.reserve(byCode.size());
  byCode.ForEach([&](const SalesByCode::Sold& s) { ranked.push_back(&s); });
  // With fewer than 20 codes sold, all of them are shown; with none, the table and the chart are
  // empty.
  const size_t shown = std::min(kTopCount, ranked.size());
  // Only the first `shown` places are put in order, which is cheaper than sorting every code; the
  // rest stay in no particular order and are not read. Equal amounts go by code, so the choice at
  // the cut does not depend on the order of byCode.
  std::partial_sort(ranked.begin(), ranked.begin() + ptrdiff_t(shown), ranked.end(),
                    [](const auto* a, const auto* b) {
                      if (a->amount != b->amount) return a->amount > b->amount;
                      return a->code < b->code;
                    });
  report.columns = {{QStringLiteral("Sıra"), CellKind::kCount},
                    {QStringLiteral("Stok Kod"), CellKind::kText},
                    {QStringLiteral("Stok Adı"), CellKind::kText},
                    {QStringLiteral("Miktar"), CellKind::kNumber},
                    {QStringLiteral("Tutar"), CellKind::kNumber}};
  report.chartTitle = QStringLiteral("Satış Tutarı");
  double quantity = 0, amount = 0;
  for (size_t i = 0; i < shown; ++i) {
    const SalesByCode::Sold& sold = *ranked[i];
    const QString code = QString::fromStdString(sold.code);
    const QString name = QString::fromStdString(byCode.nameOf(sold));
    AddRow(report, {double(i + 1), code, name, sold.quantity, sold.amount});
    // A bar without an item name is labelled with its code.
    report.bars.push_back({name.isEmpty() ? code : name, sold.amount});
    quantity += sold.quantity;
    amount += sold.amount;
  }
  // These totals cover the listed rows only. With 25 codes sold, the row sums the best 20, while
  // the summary counts all 25 and gives the amount of all sales.
  report.totals = {QStringLiteral("Toplam"), QVariant(), QVariant(), quantity, amount};
  report.summary << QStringLiteral("Satılan kalem: %1").arg(byCode.size())
                 << QStringLiteral("Tüm satışlar: %1").arg(Amount(allSales));
  return jet::Status::Ok();
}

}  // namespace

jet::Result<Report> MakeReport(const QString& folder, const ReportRequest& request,
                               const QDateTime& madeAt) {
  const ReportInfo& info = InfoOf(request.kind);
  Report report;
  report.kind = request.kind;
  report.title = info.title;
  report.madeAt = madeAt;
  // Reports of the moment skip this check and keep an empty rangeText, whatever range the request
  // carries.
  if (info.overRange) {
    // Either day may be invalid or the pair reversed when the request did not come through
    // ReadRange. Past this point the report functions rely on a proper range and do not check it
    // again.
    if (!request.range.from.isValid() || !request.range.to.isValid() ||
        request.range.from > request.range.to) {
      return jet::Status::InvalidArgument("Raporun tarih aralığı geçersiz.");
    }
    report.rangeText = RangeText(request.range);
  }
  jet::Status s;
  switch (request.kind) {
    case ReportKind::kDailySales:
      s = DailySales(folder, request.range, report);
      break;
    case ReportKind::kStockStatus:
      s = StockStatus(folder, report);
      break;
    case ReportKind::kAccountBalances:
      s = AccountBalances(folder, report);
      break;
    case ReportKind::kAccountStatement:
      // Refused before any file is opened, with a message that asks for an account rather than one
      // about a code not found.
      if (request.account.isEmpty())
        return jet::Status::InvalidArgument("Cari Ekstre için bir cari hesap seçin.");
      s = AccountStatement(folder, request.account, request.range, report);
      break;
    case ReportKind::kTopSellers:
      s = TopSellers(folder, request.range, report);
      break;
  }
  // What was filled in before a failure is dropped with `report`; the caller gets either the whole
  // report or the status.
  if (!s.ok()) return s;
  return report;
}

}  // namespace reports
