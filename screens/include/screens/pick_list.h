// The data-bound pick list: a tall-row, large-font list view showing one column of a data
// source's record set, in the set's order. Follows its data source (a Refresh shows the
// new set, rows saved through the set appear). The selection moves only by the user's
// touch, setSelectedRow or setSelectedText, never by the data source's repositioning. Hidden at
// start.
#pragma once

#include <QListView>
#include <QString>
#include <memory>

namespace store {
class DataSource;
}  // namespace store

namespace screens {

class PickList : public QListView {
  Q_OBJECT
 public:
  PickList(store::DataSource& source, const QString& displayField, QWidget* parent);
  ~PickList() override;

  QString displayField() const;
  void setDisplayField(const QString& column);
  // Selects the first entry whose shown text equals `text` exactly and scrolls it into
  // view (no entry shows it: nothing is selected); reading gives the selected entry's text
  // ("" when none).
  QString selectedText() const;
  void setSelectedText(const QString& text);
  // The record-set position of the selected entry (-1 when none): with two equal texts,
  // this tells which one the user touched.
  int selectedRow() const;
  store::DataSource& dataSource() const;
  // Selects the entry at `row` (-1: none), as a touch would, without the touched signal, and
  // scrolls it into view.
  void setSelectedRow(int row);

 Q_SIGNALS:
  void touched();  // the user touched an entry; selectedText() holds its text
  void chosen();   // the user chose an entry (a double touch)

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace screens
