// A temporary application folder holding DataCari.Mdb and DataStok.Mdb made by the engine,
// with helpers to put rows into them straight through the engine (as another program
// would) and to open data sources on them.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "jet/database.h"
#include "store/data_source.h"
#include "store/table_cache.h"

namespace store::testing {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Folder() const { return dir_.path(); }
  QString CariFile() const;
  QString StokFile() const;

  // Rows given as leading values; missing trailing columns hold no value.
  void Insert(const QString& file, const std::string& table,
              const std::vector<std::vector<jet::Value>>& rows);
  void InsertCari(const std::vector<std::pair<std::string, std::string>>& codeAndTitle);
  void InsertStok(const std::vector<std::pair<std::string, std::string>>& codeAndName);
  // A StokHareket row of item `code` dated `day` (days since 1899-12-30), sold by "Ali".
  static std::vector<jet::Value> Movement(const std::string& code, double day);
  // Every row of a table as the file holds it now.
  std::shared_ptr<const jet::TableSnapshot> ReadTable(const QString& file,
                                                      const std::string& table);

  // A data source on `file` showing `statement` through cache_, refreshed.
  std::unique_ptr<DataSource> Open(const QString& name, const QString& file,
                                   const QString& statement);

  QTemporaryDir dir_;
  TableCache cache_;  // this case's own: no view, map or set of another case
};

}  // namespace store::testing
