#include "store/data_source.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include "jet_record_set.h"
#include "messages.h"
#include "store/table_layouts.h"

namespace store {

struct DataSource::Impl final : RecordSetObserver {
  Impl(DataSource* self, std::shared_ptr<TableCache::Parts> cache)
      : self(self), cache(std::move(cache)) {}
  ~Impl() override {
    if (set) set->SetObserver(nullptr);
  }

  void Repositioned() override { Q_EMIT self->repositioned(); }
  void RowAboutToBeInserted(int row) override { Q_EMIT self->rowAboutToBeInserted(row); }
  void RowAboutToBeRemoved(int row) override { Q_EMIT self->rowAboutToBeRemoved(row); }
  void RowInserted(int row) override {
    Q_EMIT self->rowInserted(row);
    Q_EMIT self->rowsChanged();
  }
  void RowChanged(int row) override {
    Q_EMIT self->rowChanged(row);
    Q_EMIT self->rowsChanged();
  }
  void RowRemoved(int row) override {
    Q_EMIT self->rowRemoved(row);
    Q_EMIT self->rowsChanged();
  }
  // Told while a list reads a row: the lists start over once that read is done.
  void CountChanged() override { ResetLater(); }
  void ReadFailed(const jet::Status& why) override {
    fileProblem = msg::Unreadable(databaseName, why);
    ResetLater();
  }
  // Read again once the refused save has unwound (the set that asked is still at work).
  void FileReplaced() override {
    QMetaObject::invokeMethod(
        self,
        [self = QPointer<DataSource>(self)] {
          if (self) IgnoreErrors([&] { self->Refresh(); });
        },
        Qt::QueuedConnection);
  }
  void ResetLater() {
    QMetaObject::invokeMethod(
        self,
        [self = QPointer<DataSource>(self)] {
          if (self) Q_EMIT self->reset();
        },
        Qt::QueuedConnection);
  }

  // Opens the set for the current file and record source; throws only for a record
  // source naming a column the table lacks (after leaving an empty set behind).
  std::shared_ptr<JetRecordSet> Open(QString& error) {
    fileNotice.clear();
    auto set = OpenOnce(error);
    // A leftover journal of another file was set aside (kept, never applied); the file
    // itself is sound, so it is read as it stands, and the shop is told once.
    if (!set) set = OpenOnce(error);
    if (!set) set = std::make_shared<JetRecordSet>(fileNotice);
    cache->liveSets.Add(set);
    return set;
  }

  // Sets fileNotice, and nothing else, when the open met another file's journal.
  bool SetAside(const jet::Status& status) {
    if (status.code() != jet::Code::kForeignJournal) return false;
    fileNotice = msg::JournalSetAside(databaseName, status);
    return true;
  }

  std::shared_ptr<JetRecordSet> OpenOnce(QString& error) {
    fileProblem.clear();
    if (databaseName.isEmpty()) return std::make_shared<JetRecordSet>(msg::DatabaseNotSet());
    auto db = cache->Open(databaseName);
    if (!db.ok() && SetAside(db.status())) return {};
    if (!db.ok()) {
      // No file of that name is no damage: the shop has not made one yet.
      if (db.status().code() != jet::Code::kNotFound || QFileInfo::exists(databaseName)) {
        fileProblem = msg::Unreadable(databaseName, db.status());
      }
      return std::make_shared<JetRecordSet>(msg::CannotOpen(databaseName, db.status()));
    }
    if (source.table.isEmpty())
      return std::make_shared<JetRecordSet>(msg::UnknownTable(source.table));
    const std::string table = source.table.toStdString();
    try {
      return OpenOn(std::move(*db), table);
    } catch (const StoreError& e) {
      error = e.message();
      return std::make_shared<JetRecordSet>(e.message());
    }
  }

  // Reads the file as little as the record source allows: a view already current, or the
  // filtered rows alone, or nothing but the table's row count until a row is read.
  std::shared_ptr<JetRecordSet> OpenOn(std::shared_ptr<jet::Database> db,
                                       const std::string& table) {
    if (auto view = cache->views.Cached(*db, table)) {
      auto order = view->Order(source);
      return std::make_shared<JetRecordSet>(cache, std::move(db), table, std::move(view),
                                            std::move(order));
    }
    auto schema = db->Schema(table);
    if (!schema.ok() && schema.status().code() == jet::Code::kNotFound) {
      // A table a save adds (a shop's file made before it): no rows yet, and the first save
      // adds it in the same transaction as its row.
      if (auto added = TableAddedBySave(source.table)) {
        SetRows none = NoRowsYet(*added, source);
        auto set = std::make_shared<JetRecordSet>(cache, std::move(db), table, std::move(none.view),
                                                  std::move(none.order));
        set->AddTableOnFirstSave(std::move(*added));
        return set;
      }
    }
    auto count = schema.ok() ? db->RowCount(table) : jet::Result<uint32_t>(schema.status());
    if (!count.ok()) return Unreadable(count.status());
    auto& columns = schema->columns;
    // Checked before any row is read: a whole-table set sorts only when first read.
    if (!source.orderBy.isEmpty() && ColumnIndexIn(columns, source.orderBy) < 0) {
      throw StoreError(msg::UnknownColumn(source.orderBy));
    }
    if (!source.filterColumn.isEmpty()) {
      auto rows = FilteredRows(*cache, *db, table, *schema, source);
      if (!rows.ok()) return Unreadable(rows.status());
      return std::make_shared<JetRecordSet>(cache, std::move(db), table, std::move(rows->view),
                                            std::move(rows->order));
    }
    auto loader = WholeTableLoader(cache, db, table, source, *count);
    return std::make_shared<JetRecordSet>(cache, std::move(db), table, std::move(columns),
                                          static_cast<int>(*count), std::move(loader));
  }

  // An empty set for a file that could not be read; null when only a journal of another
  // file was set aside, so that the open is tried again.
  std::shared_ptr<JetRecordSet> Unreadable(const jet::Status& status) {
    if (SetAside(status)) return {};
    const bool noTable = status.code() == jet::Code::kNotFound;
    fileProblem = noTable ? msg::Unreadable(databaseName, msg::UnknownTable(source.table))
                          : msg::Unreadable(databaseName, status);
    return std::make_shared<JetRecordSet>(noTable ? msg::UnknownTable(source.table)
                                                  : msg::CannotOpen(databaseName, status));
  }

  DataSource* self;
  std::shared_ptr<TableCache::Parts> cache;
  QString name;
  QString databaseName;
  RecordSource source;
  QString fileProblem;  // why the last Refresh could not read the file; empty when it could
  QString fileNotice;   // what the last Refresh had to set aside to read the file
  std::shared_ptr<JetRecordSet> set = std::make_shared<JetRecordSet>(msg::DatabaseNotSet());
};

DataSource::DataSource(const QString& name, TableCache& cache, QObject* parent)
    : QObject(parent), d_(std::make_unique<Impl>(this, cache.parts())) {
  d_->name = name;
  setObjectName(name);
}

DataSource::~DataSource() = default;

QString DataSource::name() const { return d_->name; }
QString DataSource::DatabaseName() const { return d_->databaseName; }
void DataSource::setDatabaseName(const QString& path) { d_->databaseName = path; }
RecordSource DataSource::recordSource() const { return d_->source; }
void DataSource::setRecordSource(const RecordSource& source) { d_->source = source; }
std::shared_ptr<RecordSet> DataSource::Recordset() const { return d_->set; }
QString DataSource::fileProblem() const { return d_->fileProblem; }
QString DataSource::fileNotice() const { return d_->fileNotice; }

void DataSource::SortAhead(const RecordSource& source) { SortAhead(source, AheadPart::kFold); }

void DataSource::SortAhead(const RecordSource& source, AheadPart upTo) {
  if (d_->databaseName.isEmpty() || source.table.isEmpty()) return;
  auto db = d_->cache->Open(d_->databaseName);
  if (!db.ok()) return;
  auto view = d_->cache->views.Current(**db, source.table.toStdString());
  if (!view.ok() || upTo == AheadPart::kRead) return;
  IgnoreErrors([&] {
    (*view)->Order(source);
    if (upTo == AheadPart::kSort) return;
    // A search in that order finds on the order's column as well: fold its texts now too.
    if (const int column = (*view)->ColumnIndex(source.orderBy); column >= 0) {
      (*view)->Nulls(column);
      (*view)->FlatFolded(column);
    }
  });
}

void DataSource::FilterAhead(const RecordSource& source) {
  if (d_->databaseName.isEmpty() || source.table.isEmpty() || source.filterColumn.isEmpty()) return;
  auto db = d_->cache->Open(d_->databaseName);
  if (!db.ok()) return;
  const std::string table = source.table.toStdString();
  auto schema = (*db)->Schema(table);
  if (!schema.ok()) return;
  const int column = ColumnIndexIn(schema->columns, source.filterColumn);
  if (column < 0) return;
  (void)d_->cache->columnRows.RowIdsHolding(**db, table, schema->columns, column,
                                            source.filterValue);
}

std::shared_ptr<RecordSet> DataSource::OpenAhead(const RecordSource& source) const {
  std::shared_ptr<RecordSet> set = std::make_shared<JetRecordSet>(msg::DatabaseNotSet());
  if (d_->databaseName.isEmpty() || source.table.isEmpty()) return set;
  auto db = d_->cache->Open(d_->databaseName);
  if (!db.ok()) return set;
  const std::string table = source.table.toStdString();
  auto view = d_->cache->views.Current(**db, table);
  if (!view.ok()) return set;
  IgnoreErrors([&] {
    set = std::make_shared<JetRecordSet>(d_->cache, *db, table, *view, (*view)->Order(source));
  });
  return set;
}

void DataSource::Refresh() {
  QString error;
  auto set = d_->Open(error);
  // The old set stays readable for whoever holds it, but no longer speaks for us.
  d_->set->SetObserver(nullptr);
  d_->set = std::move(set);
  d_->set->SetObserver(d_.get());
  Q_EMIT reset();
  Q_EMIT repositioned();
  if (!error.isEmpty()) throw StoreError(error);
}

}  // namespace store
