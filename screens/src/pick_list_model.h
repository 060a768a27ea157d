// The rows of a pick list: one column (the display field) of every record of a data
// source's open set, in the set's order. Follows the data source: a new set of another
// length resets the model; one of the same length (the same rows, or the rows in another
// order) takes the old one's place and the view is told to start over without laying the
// rows out again; rows saved through the set are inserted, changed or removed one by one.
// A change of every row's text (another set, another display field) comes as a signal of
// its own, not as a dataChanged over every row, after which a list view lays out every row
// again: the view repaints what it shows. Texts
// come straight from the set's shared text cache, so 100,000 rows cost nothing to show.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <memory>

namespace store {
class DataSource;
class RecordSet;
}  // namespace store

namespace screens {

class PickListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  PickListModel(store::DataSource& source, const QString& displayField, QObject* parent = nullptr);

  QString displayField() const { return field_; }
  void setDisplayField(const QString& column);
  // Height of every row in pixels: tall enough for a finger.
  void setRowHeight(int pixels);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The shown text of `row` ("" when the column or row does not exist).
  QString textAt(int row) const;
  // First row showing exactly `text`, -1 when none.
  int findText(const QString& text) const;

 Q_SIGNALS:
  // A new set of as many rows took the old one's place: the view drops its selection as
  // after a reset, and keeps its layout.
  void reopenedInPlace();
  // Another display field: every row shows another text; the view repaints.
  void textsChanged();

 private:
  void Reopen();  // takes the data source's current set
  store::DataSource& source_;
  std::shared_ptr<store::RecordSet> set_;
  QString field_;
  int column_ = -1;
  int count_ = 0;
  int rowHeight_ = 56;
};

}  // namespace screens
