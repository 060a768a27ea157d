// Each report's figures, read back from its CSV, against sums computed here from the rows the
// data files hold (read back by the engine), over a small shop with every kind of line.
#include <gtest/gtest.h>

#include <QDir>
#include <map>

#include "report_shop.h"
#include "reports/make_report.h"
#include "reports/report_files.h"
#include "store/turkish_number.h"

namespace reportstest {
namespace {

using reports::ReportKind;

// gtest builds this fixture anew for each test, so a test may change or delete its files. Expected
// figures come from Movements and CashLines, which read the tables again at each call, and actual
// ones from Csv.
class ReportsTest : public ::testing::Test {
 protected:
  // folder_ is built before the body runs, and it has to be: AddCashTable opens a file that must
  // already be there.
  ReportsTest() : folder_(SampleShop()) { AddCashTable(folder_.path(), SampleCashLines()); }

  // The report's CSV cells: the heading line, then the table from its column headers.
  std::vector<QStringList> Csv(ReportKind kind, reports::DateRange range = {},
                               const QString& account = {}) {
    // kNow stands in for the clock, which keeps the preparation time in the heading the same on
    // every run.
    auto report = reports::MakeReport(folder_.path(), {kind, range, account}, kNow);
    EXPECT_TRUE(report.ok()) << report.status().message();
    // The failed expectation does not end the test, so callers check the number of lines before
    // they index into them.
    if (!report.ok()) return {};
    return ReadCsv(reports::CsvOf(*report));
  }
  // Columns used below: 0 title, 2 quantity, 5 amount, 6 moment, 7 sale flag.
  std::vector<Row> Movements() const { return folder_.ReadTable("DataStok.Mdb", "StokHareket"); }
  // Columns used below: 0 account code, 1 moment, 2 amount, 3 collection flag.
  std::vector<Row> CashLines() const { return folder_.ReadTable("DataCari.Mdb", "CariHareket"); }

  shoptest::ShopFolder folder_;
};

// The table's data lines: after the heading, the blank line and the column headers, up to
// the totals line (first cell "Toplam") or the blank line before the summary.
std::vector<QStringList> DataLines(const std::vector<QStringList>& csv) {
  std::vector<QStringList> rows;
  for (size_t i = 3; i < csv.size(); ++i) {
    // The whole line is compared with a single empty cell, so a data line whose first cell happens
    // to be empty does not end the table.
    if (csv[i].value(0) == "Toplam" || csv[i] == QStringList{""}) break;
    rows.push_back(csv[i]);
  }
  return rows;
}

// The first cell must match in full, and the first such line wins. No match gives an empty list.
QStringList LineStarting(const std::vector<QStringList>& csv, const QString& first) {
  for (const QStringList& line : csv)
    if (line.value(0) == first) return line;
  return {};
}

// For 15 December the sample shop gives 2 sales of 4 pieces for 405,5 and 1 purchase of 10 pieces
// for 900, so amount is {900, 405.5}.
struct DayFigures {
  double lines[2] = {0, 0}, quantity[2] = {0, 0}, amount[2] = {0, 0};  // [sale?1:0]
};

TEST_F(ReportsTest, DailySalesEqualTheMovementsOfEachDayInTheRange) {
  struct Case {
    const char* name;
    QDate from, to;
  };
  const std::vector<Case> cases = {
      {"one day with a sale and a purchase", QDate(2026, 12, 15), QDate(2026, 12, 15)},
      {"the month to today", QDate(2026, 12, 1), kToday},
      {"the whole month, a day after today in it", QDate(2026, 12, 1), QDate(2026, 12, 31)},
      {"a range without movements", QDate(2026, 11, 1), QDate(2026, 11, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The map keeps days in ascending order and has no entry for a day without movements, so the
    // report has to do both as well.
    std::map<QDate, DayFigures> expected;
    for (const Row& m : Movements()) {
      const QDate day = Moment(m[6]).date();
      // Days are compared without their hours, so both ends of the range count in full.
      if (day < c.from || day > c.to) continue;
      const int sale = Num(m[7]) != 0;
      expected[day].lines[sale] += 1;
      expected[day].quantity[sale] += Num(m[2]);
      expected[day].amount[sale] += Num(m[5]);
    }
    const std::vector<QStringList> csv = Csv(ReportKind::kDailySales, {c.from, c.to});
    // Even a range without movements has four lines: heading, blank line, column headers and
    // totals. The check also guards the indexing of csv[0].
    ASSERT_GE(csv.size(), 4u);
    EXPECT_EQ(csv[0][0], "Günlük Satış");
    EXPECT_EQ(csv[0][2], "Hazırlanma: 18.12.2026 14:30:05");
    const std::vector<QStringList> rows = DataLines(csv);
    // This has to stop the test on a mismatch, because the loop below steps through rows once for
    // each expected day.
    ASSERT_EQ(rows.size(), expected.size());
    DayFigures all;
    size_t i = 0;
    for (const auto& [day, f] : expected) {
      const QStringList& r = rows[i++];
      EXPECT_EQ(r[0], day.toString("dd.MM.yyyy"));
      // Cells 1 to 3 are the sales' count, quantity and amount; 4 to 6 are the same for purchases.
      EXPECT_DOUBLE_EQ(CsvNumber(r[1]), f.lines[1]);
      EXPECT_DOUBLE_EQ(CsvNumber(r[2]), f.quantity[1]);
      EXPECT_DOUBLE_EQ(CsvNumber(r[3]), f.amount[1]);
      EXPECT_DOUBLE_EQ(CsvNumber(r[4]), f.lines[0]);
      EXPECT_DOUBLE_EQ(CsvNumber(r[5]), f.quantity[0]);
      EXPECT_DOUBLE_EQ(CsvNumber(r[6]), f.amount[0]);
      for (int s : {0, 1}) {
        all.lines[s] += f.lines[s];
        all.quantity[s] += f.quantity[s];
        all.amount[s] += f.amount[s];
      }
    }
    const QStringList totals = LineStarting(csv, "Toplam");
    ASSERT_EQ(totals.size(), 7);
    // Sales come to 980,5 for the month to today and to 1056 for the whole month, the sale of the
    // 19th making the difference; purchases are 2100 in both.
    EXPECT_DOUBLE_EQ(CsvNumber(totals[3]), all.amount[1]);
    EXPECT_DOUBLE_EQ(CsvNumber(totals[6]), all.amount[0]);
  }
}

TEST_F(ReportsTest, StockStatusValuesEveryItemAndMarksThoseBelowZero) {
  // The report itself is kept here, not just its CSV, because the marks and the summary are
  // checked on it.
  auto report = reports::MakeReport(folder_.path(), {ReportKind::kStockStatus, {}, {}}, kNow);
  ASSERT_TRUE(report.ok()) << report.status().message();
  const std::vector<QStringList> csv = ReadCsv(reports::CsvOf(*report));
  const std::vector<QStringList> rows = DataLines(csv);
  const std::vector<Row> items = folder_.ReadTable("DataStok.Mdb", "DataStok");
  ASSERT_EQ(rows.size(), items.size());
  double cost = 0, sale = 0;
  for (const Row& item : items) {
    // Items are found by code, so the order of the report's lines does not matter to this test.
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const QStringList& r) { return r[0] == Str(item[0]); });
    ASSERT_NE(found, rows.end()) << Str(item[0]).toStdString();
    const double quantity = Num(item[4]);
    EXPECT_EQ((*found)[1], Str(item[1]));
    EXPECT_DOUBLE_EQ(CsvNumber((*found)[2]), quantity);
    // Item cells 2 and 3 are the cost and sale prices and cell 4 the quantity. S2 gives -3 × 60 =
    // -180, which lowers the total cost to 1120 - 180 + 720 + 0 = 1660.
    EXPECT_DOUBLE_EQ(CsvNumber((*found)[3]), quantity * Num(item[2]));
    EXPECT_DOUBLE_EQ(CsvNumber((*found)[4]), quantity * Num(item[3]));
    // The marks run parallel to the table's lines, so the position of the found line is also the
    // index of its mark.
    EXPECT_EQ(report->marked[size_t(found - rows.begin())], quantity < 0);
    cost += quantity * Num(item[2]);
    sale += quantity * Num(item[3]);
  }
  const QStringList totals = LineStarting(csv, "Toplam");
  EXPECT_DOUBLE_EQ(CsvNumber(totals[3]), cost);
  EXPECT_DOUBLE_EQ(CsvNumber(totals[4]), sale);
  EXPECT_TRUE(report->summary.join("\n").contains("Eksi adetli kart: 1"));
}

// What each account owes, summed here from its movements (by title) and cash lines (by code).
std::map<QString, double> Owed(const std::vector<Row>& accounts, const std::vector<Row>& movements,
                               const std::vector<Row>& cash) {
  // A sale or a payment to the account raises what it owes; a purchase or a collection lowers it.
  // A positive result is owed to the shop, a negative one by it.
  std::map<QString, double> owed;
  for (const Row& a : accounts) {
    double balance = 0;
    for (const Row& m : movements)
      if (Str(m[0]) == Str(a[1])) balance += Num(m[7]) != 0 ? Num(m[5]) : -Num(m[5]);
    for (const Row& c : cash)
      if (Str(c[0]) == Str(a[0])) balance += Num(c[3]) != 0 ? -Num(c[2]) : Num(c[2]);
    // An account without any lines still gets an entry of 0, so a lookup by its code succeeds.
    owed[Str(a[0])] = balance;
  }
  return owed;
}

// The sample accounts should come out as C002 with 440, C001 with 436, C004 with 0 and C003 with
// -1600.
TEST_F(ReportsTest, AccountBalancesFollowSalesPurchasesCollectionsAndPaymentsLargestDebtFirst) {
  const std::vector<Row> accounts = folder_.ReadTable("DataCari.Mdb", "DataCari");
  const std::map<QString, double> owed = Owed(accounts, Movements(), CashLines());
  const std::vector<QStringList> csv = Csv(ReportKind::kAccountBalances);
  const std::vector<QStringList> rows = DataLines(csv);
  ASSERT_EQ(rows.size(), accounts.size());
  // previous starts above any balance here, so the first line passes the order check.
  double previous = 1e300, owedToShop = 0, owedByShop = 0;
  for (const QStringList& r : rows) {
    const QString code = r[0];
    // The test stops here on an unknown code, since at() would throw for it.
    ASSERT_TRUE(owed.count(code)) << code.toStdString();
    const double balance = CsvNumber(r[6]);
    // The two sides may add the same amounts in a different order, so the last bits of the doubles
    // can differ.
    EXPECT_NEAR(balance, owed.at(code), 1e-9) << code.toStdString();
    // The four parts are sales, purchases, collections and payments, in that order; for C001 586 -
    // 0 - 150 + 0 = 436.
    EXPECT_NEAR(CsvNumber(r[2]) - CsvNumber(r[3]) - CsvNumber(r[4]) + CsvNumber(r[5]), balance,
                1e-9);
    // Less than half of the second decimal counts as settled and gets no word, as C004 does with
    // 0.
    EXPECT_EQ(r[7], balance > 0.005 ? "Borçlu" : balance < -0.005 ? "Alacaklı" : "");
    EXPECT_LE(balance, previous);
    previous = balance;
    (balance > 0 ? owedToShop : owedByShop) += std::abs(balance);
  }
  // A title with ";" and quotes, and one a spreadsheet would take for a formula, come back whole.
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const QStringList& r) { return r[1] == "Ayşe; \"Kırtasiye\""; }),
            rows.end());
  // The CSV carries an apostrophe before the equals sign, which the stored title does not have.
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const QStringList& r) { return r[1] == "'=Formül Ltd"; }),
            rows.end());
  // Looks for a summary line by how it starts. A missing one gives an empty string, so the
  // comparison below fails with both texts shown.
  const auto summary = [&](const QString& start) {
    for (const QStringList& line : csv)
      if (line.value(0).startsWith(start)) return line[0];
    return QString();
  };
  const auto amount = [](double v) {
    return store::FormatTurkishNumber(v, {.grouped = true, .decimals = 2});
  };
  // The debtors are C002 and C001, 440 + 436 = 876; the line below has C003 alone, 1600.
  EXPECT_EQ(summary("Alacağımız"), "Alacağımız (borçlu hesaplar): " + amount(owedToShop));
  EXPECT_EQ(summary("Borcumuz"), "Borcumuz (alacaklı hesaplar): " + amount(owedByShop));
}

TEST_F(ReportsTest, AFileWithoutTheCashTableHasNoCashLines) {
  // This folder gets the same accounts and movements but skips AddCashTable, so Owed is given an
  // empty cash list and C001 is expected at 586.
  shoptest::ShopFolder plain(SampleShop());
  auto report = reports::MakeReport(plain.path(), {ReportKind::kAccountBalances, {}, {}}, kNow);
  ASSERT_TRUE(report.ok()) << report.status().message();
  const std::map<QString, double> owed = Owed(plain.ReadTable("DataCari.Mdb", "DataCari"),
                                              plain.ReadTable("DataStok.Mdb", "StokHareket"), {});
  for (int r = 0; r < report->rowCount(); ++r) {
    // Columns 4 and 5 are collections and payments, and column 6 is the balance.
    EXPECT_EQ(report->cell(r, 4).toDouble(), 0);
    EXPECT_EQ(report->cell(r, 5).toDouble(), 0);
    EXPECT_NEAR(report->cell(r, 6).toDouble(), owed.at(report->cell(r, 0).toString()), 1e-9);
  }
}

// For C001 the balance should run 20, 95,5, 425,5, 325,5 and 360,5: 70 - 50 brought forward, then
// two sales, the collection of 100 and one more sale.
TEST_F(ReportsTest, AStatementRunsFromTheBalanceBroughtForwardToTheRangesEnd) {
  const QDate from(2026, 12, 15), to = kToday;
  const std::vector<QStringList> csv = Csv(ReportKind::kAccountStatement, {from, to}, "C001");
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(csv[0][0], "Cari Ekstre: C001 Ahmet Yılmaz");
  const std::vector<QStringList> rows = DataLines(csv);
  ASSERT_FALSE(rows.empty());
  // Brought forward: every line of the account before the range.
  const std::vector<Row> accounts = {{shoptest::T("C001"), shoptest::T("Ahmet Yılmaz")}};
  std::vector<Row> before, upTo;
  for (const Row& m : Movements()) {
    // Strictly before the first day here, up to and including the last day below; a line on the
    // 15th belongs to the range, not to the balance brought forward. Other accounts' lines may
    // stay in, as Owed passes over them.
    if (Moment(m[6]).date() < from) before.push_back(m);
    if (Moment(m[6]).date() <= to) upTo.push_back(m);
  }
  std::vector<Row> cashBefore, cashUpTo;
  for (const Row& c : CashLines()) {
    if (Moment(c[1]).date() < from) cashBefore.push_back(c);
    if (Moment(c[1]).date() <= to) cashUpTo.push_back(c);
  }
  EXPECT_EQ(rows[0][1], "Devir");
  EXPECT_NEAR(CsvNumber(rows[0][4]), Owed(accounts, before, cashBefore).at("C001"), 1e-9);
  EXPECT_NEAR(CsvNumber(rows.back()[4]), Owed(accounts, upTo, cashUpTo).at("C001"), 1e-9);
  // In date order, each line's balance the one before it changed by the line.
  size_t inRange = 0;
  for (const Row& m : Movements())
    inRange +=
        Str(m[0]) == "Ahmet Yılmaz" && Moment(m[6]).date() >= from && Moment(m[6]).date() <= to;
  for (const Row& c : CashLines())
    inRange += Str(c[0]) == "C001" && Moment(c[1]).date() >= from && Moment(c[1]).date() <= to;
  // Three sales and one collection fall in the range, and the line brought forward makes five.
  ASSERT_EQ(rows.size(), inRange + 1);
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_LE(QDateTime::fromString(rows[i - 1][0], "dd.MM.yyyy HH:mm:ss"),
              QDateTime::fromString(rows[i][0], "dd.MM.yyyy HH:mm:ss"));
    // The amount is printed without a sign, so the kind of line in cell 1 decides which way it
    // moves the balance.
    const double amount = CsvNumber(rows[i][3]);
    const bool owes = rows[i][1] == "Satış" || rows[i][1] == "Ödeme";
    EXPECT_NEAR(CsvNumber(rows[i][4]), CsvNumber(rows[i - 1][4]) + (owes ? amount : -amount), 1e-9);
  }
  EXPECT_NE(
      std::find_if(rows.begin(), rows.end(),
                   [](const QStringList& r) { return r[1] == "Tahsilat" && r[2] == "Havale"; }),
      rows.end());
}

TEST_F(ReportsTest, AStatementOfAnUnknownAccountIsRefusedInTurkish) {
  auto report = reports::MakeReport(folder_.path(),
                                    {ReportKind::kAccountStatement, {kToday, kToday}, "YOK"}, kNow);
  // The folder and the range are good here, so the account code is the one thing wrong with the
  // request.
  ASSERT_FALSE(report.ok());
  EXPECT_EQ(report.status().message(), "\"YOK\" kodlu cari hesap bulunamadı.");
}

TEST_F(ReportsTest, MissingDataFileIsNamedInTheMessage) {
  // Stock status needs this file, and only this test's folder loses it.
  QFile::remove(folder_.filePath("DataStok.Mdb"));
  auto report = reports::MakeReport(folder_.path(), {ReportKind::kStockStatus, {}, {}}, kNow);
  ASSERT_FALSE(report.ok());
  // Just the start is compared, which leaves the rest of the message open.
  EXPECT_TRUE(
      QString::fromStdString(report.status().message()).startsWith("DataStok.Mdb okunamadı"))
      << report.status().message();
}

// Uses a shop of its own, because the sample shop has too few items to reach the limit of twenty.
TEST(TopSellers, TheTwentyLargestSaleAmountsOfTheRangeInOrder) {
  shoptest::DataFiles shop;
  // The second moment is the day before the range begins, so a start taken one day too early would
  // show.
  const QDateTime in(QDate(2026, 12, 10), QTime(10, 0)), out(QDate(2026, 11, 30), QTime(10, 0));
  std::vector<std::string> codes, names;
  for (int i = 0; i < 25; ++i) {
    codes.push_back("K" + std::to_string(100 + i));
    names.push_back("Mal " + std::to_string(i));
  }
  for (int i = 0; i < 25; ++i) {
    // Item i sells i + 1 pieces at 10 in the range, twice; a purchase and a sale outside the
    // range count for nothing.
    for (int k = 0; k < 2; ++k)
      shop.movements.push_back(Movement("Perakende", codes[size_t(i)].c_str(),
                                        names[size_t(i)].c_str(), i + 1, 10, in, true));
    // At 1000 pieces for 10 each of these lines is worth 10000, far above the best item's 500, so
    // counting even one would upset the figures.
    shop.movements.push_back(Movement("Toptancı", codes[size_t(i)].c_str(),
                                      names[size_t(i)].c_str(), 1000, 10, in, false));
    shop.movements.push_back(Movement("Perakende", codes[size_t(i)].c_str(),
                                      names[size_t(i)].c_str(), 1000, 10, out, true));
  }
  shoptest::ShopFolder folder(shop);
  auto report = reports::MakeReport(
      folder.path(), {ReportKind::kTopSellers, {QDate(2026, 12, 1), QDate(2026, 12, 31)}, {}},
      kNow);
  ASSERT_TRUE(report.ok()) << report.status().message();
  const std::vector<QStringList> csv = ReadCsv(reports::CsvOf(*report));
  const std::vector<QStringList> rows = DataLines(csv);
  ASSERT_EQ(rows.size(), 20u);
  ASSERT_EQ(report->bars.size(), 20u);
  for (int r = 0; r < 20; ++r) {
    const int item = 24 - r;
    EXPECT_EQ(rows[size_t(r)][0], QString::number(r + 1));
    EXPECT_EQ(rows[size_t(r)][1], QString::fromStdString(codes[size_t(item)]));
    EXPECT_DOUBLE_EQ(CsvNumber(rows[size_t(r)][3]), 2.0 * (item + 1));
    EXPECT_DOUBLE_EQ(CsvNumber(rows[size_t(r)][4]), 20.0 * (item + 1));
    EXPECT_EQ(report->bars[size_t(r)].label, QString::fromStdString(names[size_t(item)]));
  }
  // 20 × (1 + 2 + ... + 25)
  EXPECT_TRUE(report->summary.contains("Tüm satışlar: 6.500,00"))
      << report->summary.join(" | ").toStdString();
}

}  // namespace
}  // namespace reportstest
