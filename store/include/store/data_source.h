// A data source: a database file, a record source and the record set opened from them by
// Refresh, through the TableCache it was given. Lists and grids follow it through its
// signals. A RecordSource assigned takes effect only at the next Refresh.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "store/record_set.h"
#include "store/record_source.h"
#include "store/table_cache.h"

namespace store {

class DataSource : public QObject {
  Q_OBJECT
 public:
  DataSource(const QString& name, TableCache& cache, QObject* parent = nullptr);
  ~DataSource() override;

  QString name() const;
  QString DatabaseName() const;
  void setDatabaseName(const QString& path);
  RecordSource recordSource() const;
  void setRecordSource(const RecordSource& source);

  // Re-opens the record set from the file and the record source. A missing or unreadable
  // file gives an empty set, without an error; saving into that set throws StoreError
  // with the reason. An unchanged file re-opens at almost no cost; a change made by
  // another program is seen. A record source naming a column the table lacks gives an
  // empty set and throws.
  void Refresh();
  // Reads the table, sorts it in `source`'s order and folds that column's texts now, unless
  // that is done already, so that a search's first keystroke in that order finds them ready. The
  // open set stays as it is; a file that cannot be read is left for Refresh to report.
  void SortAhead(const RecordSource& source);
  // SortAhead in three parts, for a caller that spreads the work over turns of the event
  // loop: reading the table, sorting it in the order, folding the order's column. Each part
  // does what the parts before it left undone.
  enum class AheadPart { kRead, kSort, kFold };
  void SortAhead(const RecordSource& source, AheadPart upTo);
  // Makes ready what a set filtered as `source` is opened with, unless that is done already:
  // the text → rows map of its filter column when no index of the file serves it
  // (column_rows), so that the first opening of such a set reads only its own rows. A file
  // that cannot be read is left for Refresh to report.
  void FilterAhead(const RecordSource& source);
  // Never null: before the first Refresh, an empty set.
  std::shared_ptr<RecordSet> Recordset() const;
  // The set a Refresh on `source` would open now (the table read first when no current copy
  // is cached), for a search to find in before it re-points the data source; the data
  // source's own set and record source stay as they are. The set a later Refresh opens holds
  // the same rows at the same positions when RecordSet::ShowsSameRowsAs says so. A file that
  // cannot be read gives an empty set, left for Refresh to report.
  std::shared_ptr<RecordSet> OpenAhead(const RecordSource& source) const;
  // Why the last Refresh could not read the file (damaged, unreadable, lacking the table),
  // as one Turkish sentence naming it ("DataStok.Mdb okunamıyor: veri dosyası bozuk.");
  // empty when it read the file, and when no file of that name exists.
  QString fileProblem() const;
  // What the last Refresh had to do before it could read the file, as one Turkish sentence
  // naming it: a leftover journal of a save to another file (a backup put back in its place)
  // found beside it is set aside under a dated name, never applied. Empty otherwise.
  QString fileNotice() const;

 Q_SIGNALS:
  void repositioned();  // the current record changed (also after Refresh)
  void reset();         // a new record set was opened
  void rowsChanged();   // a row was added, changed or deleted through the set
  // The same, row by row (positions in the set's order), for lists and grids; inserts
  // and removals are announced before the set changes, as item models need.
  void rowAboutToBeInserted(int row);
  void rowInserted(int row);
  void rowAboutToBeRemoved(int row);
  void rowChanged(int row);
  void rowRemoved(int row);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Begin / commit / rollback over one database file for the record sets it names (a sale:
// the movements and the stock item, both on DataStok.Mdb). Their updates while the scope is
// open are applied together at Commit, or not at all; a set it did not name cannot save
// into the file meanwhile. The destructor rolls back an uncommitted scope.
class TransactionScope {
 public:
  // Opens the transaction on the file the sets show (one file for all). Throws StoreError
  // when they show no file that can be written (the set's own reason), when the file cannot
  // be opened or locked for writing, or when a scope is already open on it.
  explicit TransactionScope(const std::vector<RecordSet*>& joining);
  ~TransactionScope();
  void Commit();  // throws StoreError; after a failure nothing of the scope is stored
  // Drops every change of the scope; record sets forget the rows they showed for it.
  void Rollback();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace store
