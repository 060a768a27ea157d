// The rows of a table that hold one text in one column, without reading the table: through
// an index of the file on that column alone when it has one, else through a
// text → rows map of the column made by one scan of the table, kept per file and column in
// the TableCache,
// kept current with this program's commits as the views are (table_views.h), and made
// again after another program's change.
#pragma once

#include <QHash>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "jet/database.h"
#include "table_views.h"

namespace store {

class ColumnRowMaps {
 public:
  // The ids, in row id order (page, then slot: the order rows are stored in), of the rows
  // whose column `column` (of `columns`, the table's) shows exactly `text`
  // (store::ValueText), no value never matching.
  jet::Result<std::vector<jet::RowId>> RowIdsHolding(jet::Database& db, const std::string& table,
                                                     const std::vector<jet::Column>& columns,
                                                     int column, const QString& text);

  // Drops the file's maps (a row a map named was not there: it is older than its stamp says).
  void Forget(const std::string& path);

  // A commit of this program (table_cache.h, step 4): the maps of `path` current at its
  // starting stamp take its rows and move on; the others are forgotten.
  void ApplyCommit(const std::string& path, const std::optional<jet::CommitStamps>& stamps,
                   const std::vector<CommittedRow>& rows);

 private:
  struct Map {
    jet::FileStamp stamp;
    QHash<QString, std::vector<jet::RowId>> rows;  // each list in row id order
  };
  using Key = std::tuple<std::string, std::string, int>;  // real path, folded table, column
  static jet::Result<Map> Build(jet::Database& db, const std::string& table, int column);
  static bool Apply(Map& map, int column, const CommittedRow& row);

  std::map<Key, Map> maps_;
};

}  // namespace store
