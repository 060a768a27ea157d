/*
 * Builds the fixed rows the report tests run on and turns what comes back, report CSV or table
 * cells, into plain values to compare. Movement and CashLine lay a row out by column position, so
 * their order has to agree with the tables and with the indexes the tests read. SampleShop and
 * SampleCashLines collect such rows, and AddCashTable writes the cash rows into a folder whose
 * DataCari.Mdb already exists. On the way back ReadCsv splits the bytes into cells and the small
 * converters below it take one cell each.
 */
#include "report_shop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "jet/database.h"
#include "store/jet_dates.h"
#include "store/turkish_number.h"
#include "store/table_layouts.h"

namespace reportstest {

using shoptest::Account;
using shoptest::Item;
using shoptest::L;
using shoptest::N;
using shoptest::T;

jet::Value When(const QDateTime& moment) { return store::ToJetDate(moment); }

// The amount is worked out here, so quantity, price and amount agree: 2 at 35 gives 70, with 28 in
// the gFiyat column. The code comes second among the parameters but last in the row.
Row Movement(const char* account, const char* code, const char* name, double quantity, double price,
             const QDateTime& when, bool sale) {
  return {T(account),          T(name),    N(quantity),     N(price), N(price * 0.8),
          N(quantity * price), When(when), L(sale ? 1 : 0), T(code)};
}

Row CashLine(const char* code, const QDateTime& when, double amount, bool collection,
             const char* text) {
  return {T(code), When(when), N(amount), L(collection ? 1 : 0), T(text)};
}

// Movements name an account by its title, cash lines by its code. With SampleCashLines, C001 owes
// 586 - 150 = 436, C002 owes 470 - 30 = 440, C003 stands at -2100 + 500 = -1600 and C004, without
// a line, at 0.
shoptest::DataFiles SampleShop() {
  const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0)); };
  shoptest::DataFiles shop;
  shop.accounts = {Account("C001", "Ahmet Yılmaz"), Account("C002", "Ayşe; \"Kırtasiye\""),
                   Account("C003", "Demir Nalbur"), Account("C004", "=Formül Ltd")};
  // S2 is the one item below zero, and S4 has no quantity at all, which Num reads as 0.
  shop.items = {Item("S1", T("Şeker 1 kg"), 28, 35, N(40)),
                Item("S2", T("Çay 500 g"), 60, 75.5, N(-3)),
                Item("S3", T("Un 5 kg"), 90, 110, N(8)),
                Item("S4", T("Zeytinyağı 1 l"), 180, 220, shoptest::Null())};
  shop.movements = {
      Movement("Ahmet Yılmaz", "S1", "Şeker 1 kg", 2, 35, at(1, 9), true),
      Movement("Ahmet Yılmaz", "S2", "Çay 500 g", 1, 75.5, at(15, 10), true),
      Movement("Ayşe; \"Kırtasiye\"", "S3", "Un 5 kg", 3, 110, at(15, 11), true),
      Movement("Demir Nalbur", "S3", "Un 5 kg", 10, 90, at(15, 12), false),
      Movement("Ahmet Yılmaz", "S4", "Zeytinyağı 1 l", 1.5, 220, at(16, 9), true),
      Movement("Ayşe; \"Kırtasiye\"", "S1", "Şeker 1 kg", 4, 35, at(17, 16), true),
      Movement("Demir Nalbur", "S2", "Çay 500 g", 20, 60, at(18, 8), false),
      Movement("Ahmet Yılmaz", "S1", "Şeker 1 kg", 1, 35, at(18, 13), true),
      Movement("Ahmet Yılmaz", "S2", "Çay 500 g", 1, 75.5, at(19, 9), true),  // after today
  };
  return shop;
}

std::vector<Row> SampleCashLines() {
  const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0)); };
  return {CashLine("C001", at(10, 12), 50, true, "Nakit"),
          CashLine("C001", at(16, 12), 100, true, "Havale"),
          CashLine("C003", at(16, 15), 500, false, "Ödeme; fatura"),
          CashLine("C002", at(18, 9), 30, true, "Nakit")};
}

void AddCashTable(const QString& folder, const std::vector<Row>& rows) {
  const jet::TableSchema table = store::CariHareketTable();
  auto db = jet::Database::Open(QDir(folder).filePath("DataCari.Mdb").toStdString());
  // ADD_FAILURE only records the failure and would let the code run on to use a database that did
  // not open.
  if (!db.ok()) {
    ADD_FAILURE() << db.status().message();
    std::abort();
  }
  auto tx = (*db)->Begin();
  // The first failure stays in s and skips every later step, the commit included.
  jet::Status s = tx.ok() ? jet::Status::Ok() : tx.status();
  // The shop's files have the table from the program's schema; a file made before it lacks it.
  if (s.ok() && !(*tx)->Schema("CariHareket").ok()) s = (*tx)->CreateTable(table);
  for (const Row& row : rows)
    if (s.ok()) s = (*tx)->Insert("CariHareket", row).status();
  if (s.ok()) s = (*tx)->Commit();
  if (!s.ok()) {
    ADD_FAILURE() << s.message();
    std::abort();
  }
}

std::vector<QStringList> ReadCsv(const QByteArray& bytes) {
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
  const QString text = QString::fromUtf8(bytes.mid(3));
  std::vector<QStringList> lines;
  QStringList cells;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // A doubled quote inside quotes is one quote character, so "a ""b""" reads as a "b"; the
      // second is skipped so that it does not close the cell.
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        cell += c;
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u';') {
      cells << cell;
      cell.clear();
    } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      // A blank line therefore becomes a row of one empty cell, not an empty row.
      cells << cell;
      lines.push_back(cells);
      cells.clear();
      cell.clear();
      ++i;
    } else {
      cell += c;
    }
  }
  EXPECT_TRUE(cell.isEmpty() && cells.isEmpty()) << "last line not ended by CR LF";
  return lines;
}

double CsvNumber(const QString& text) {
  const std::optional<double> n =
      store::ReadTurkishNumber(text, {store::DigitGrouping::kBetweenDigits});
  // The reader is given a grouping rule, so the dot is ruled out separately: "1234,5" passes and
  // "1.234,5" fails.
  EXPECT_TRUE(n.has_value() && !text.contains(u'.')) << text.toStdString();
  return n.value_or(0);
}

// Whole numbers and doubles both count; a value holding neither gives 0, so sums can run over
// empty cells.
double Num(const jet::Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<int64_t>(&v)) return double(*i);
  return 0;
}

QString Str(const jet::Value& v) {
  const auto* s = std::get_if<std::string>(&v);
  return s ? QString::fromStdString(*s) : QString();
}

QDateTime Moment(const jet::Value& v) {
  const auto* d = std::get_if<jet::DateTime>(&v);
  return d ? store::FromJetDate(*d) : QDateTime();
}

}  // namespace reportstest
