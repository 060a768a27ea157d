// A shop folder for tests: a temporary application folder holding DataCari.Mdb and
// DataStok.Mdb written by the engine from the rows a test gives (rows in), and every row of
// a table read back from a file, fresh, three ways: by the engine, by the store and by the
// command-line tool's export (rows out).
#pragma once

#include <string>

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "jet/value.h"

namespace shoptest {

using Row = std::vector<jet::Value>;

// Short forms for a row's values.
jet::Value T(const char* text);
jet::Value N(double number);
jet::Value L(int64_t number);
inline jet::Value Null() { return jet::Null{}; }
// A DataCari row: CariKod, Unvan, Adres, Gsm, Telefon, Yetkili.
Row Account(const char* code, const char* name, const char* gsm = "");
// A DataStok row: StokKod, StokAd, Maliyet, Fiyat, Adet, AlisMiktar, SatisMiktar, Resim.
Row Item(const char* code, jet::Value name, double cost = 0, double price = 0,
         jet::Value adet = jet::Null{}, jet::Value resim = jet::Null{});

// Rows of the three tables, or files copied; a file is not made at all when its `create`
// flag is false.
// A row shorter than its table holds no value in the columns it leaves out.
struct DataFiles {
  // When set: a folder whose DataCari.Mdb and DataStok.Mdb are copied in (writable), made by
  // another program, in place of files written from the rows below.
  QString copiedFrom;
  bool createCari = true;
  bool createStok = true;
  std::vector<Row> accounts;   // DataCari
  std::vector<Row> cashLines;  // CariHareket
  // False: DataCari.Mdb as a shop's file made before the CariHareket table, without it.
  bool withCashLines = true;
  std::vector<Row> items;      // DataStok
  std::vector<Row> movements;  // StokHareket
};

// Writes the data files with their rows into `folder` (a failure ends the test program).
void WriteDataFiles(const QString& folder, const DataFiles& files);

class ShopFolder {
 public:
  explicit ShopFolder(const DataFiles& files = {});

  QString path() const { return dir_.path(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  // Every row of `table` in `file` ("DataStok.Mdb") as the file holds it now; none when it
  // cannot be read.
  std::vector<Row> ReadTable(const QString& file, const QString& table) const;
  // The same rows through a data source opened on the file now, in storage order.
  std::vector<QVariantList> ReadThroughStore(const QString& file, const QString& table) const;
  // The lines `pelvora-mdb export` prints for the table (one JSON array per row); one line
  // "failed: ..." when the tool fails.
  QStringList Export(const QString& file, const QString& table) const;
  // What the independent readers (mdbtools, mdb-reader, Jackcess) read differently from our
  // engine in `table`, or what Jackcess finds wrong in its indexes; "" when they all agree
  // and the indexes are sound. False from OraclesInstalled: not installed
  // here (scripts/install-deps --test installs them), `why` says what is missing.
  static bool OraclesInstalled(std::string* why);
  std::string OracleDifference(const QString& file, const QString& table) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace shoptest
