// A small shop for the report tests: accounts, items (one below zero), sales and purchases
// over several days, and collections and payments in the CariHareket table, written into a
// shop folder by the engine; and what the tests read back: a CSV's cells, Turkish numbers.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "testing/shop_folder.h"

namespace reportstest {

using shoptest::Row;

inline const QDate kToday(2026, 12, 18);
inline const QDateTime kNow(kToday, QTime(14, 30, 5));

jet::Value When(const QDateTime& moment);
// A StokHareket row: CariUnvan, StokAd, Miktar, Fiyat, gFiyat, Tutar, Tarih, Satis, StokKod.
Row Movement(const char* account, const char* code, const char* name, double quantity, double price,
             const QDateTime& when, bool sale);
// A CariHareket row: CariKod, Tarih, Tutar, Tahsilat, Aciklama.
Row CashLine(const char* code, const QDateTime& when, double amount, bool collection,
             const char* text);

shoptest::DataFiles SampleShop();
std::vector<Row> SampleCashLines();

// Adds the CariHareket table to the folder's DataCari.Mdb, with `rows` (a failure ends the
// test program).
void AddCashTable(const QString& folder, const std::vector<Row>& rows);

// The cells of a CSV file's lines (its byte-order mark checked and dropped; ";" between
// cells, quotes undone).
std::vector<QStringList> ReadCsv(const QByteArray& bytes);
// A number as the CSV writes it ("1234,5"); fails the test on anything else.
double CsvNumber(const QString& text);

// What a cell of a table read back holds.
double Num(const jet::Value& v);
QString Str(const jet::Value& v);
QDateTime Moment(const jet::Value& v);

}  // namespace reportstest
