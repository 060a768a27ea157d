// The data-bound pick list: a tall-row list view showing one column of a data source's
// record set, in the set's order. Follows its data source (Refresh, repositioning).
#pragma once

#include <QListView>
#include <QString>

namespace store {

class DataSource;

class PickList : public QListView {
  Q_OBJECT
 public:
  PickList(DataSource& source, const QString& displayField, QWidget* parent);
  ~PickList() override;

  QString DisplayField() const;
  void setDisplayField(const QString& column);
  // Selects the first entry whose shown text equals `text` exactly; reading gives the
  // selected entry's text ("" when none).
  QString SelectedText() const;
  void setSelectedText(const QString& text);
  // The record-set position of the selected entry (-1 when none): with two equal texts,
  // this tells which one the user touched.
  int SelectedRow() const;
  DataSource& dataSource() const;

 Q_SIGNALS:
  void Click();        // the user touched an entry; SelectedText holds its text
  void DblClick();     // the user chose an entry

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace store
