// The stock item a movement line names: remembered when the take fills the stock-name box
// (DataStok's current record then is the item taken), forgotten when that box is cleared,
// after a save and when the screen closes. The record set of the take is held with the
// item's position, so a later search or click that moves or re-opens DataStok changes
// nothing here (the store keeps a held set usable after a refresh).
#pragma once

#include <QString>
#include <memory>

namespace store {
class DataSource;
class RecordSet;
}  // namespace store

namespace movements {

class TakenStockItem {
 public:
  // Remembers DataStok's current record when its name is `shownName`; otherwise forgets.
  void rememberCurrent(store::DataSource& dataStok, const QString& shownName);
  void forget();
  bool remembered() const { return set_ != nullptr; }
  const QString& code() const { return code_; }

  // The held set standing on the item, or nullptr when nothing is remembered or the row
  // there no longer holds the item's name.
  store::RecordSet* locate() const;

 private:
  std::shared_ptr<store::RecordSet> set_;
  int position_ = -1;
  QString code_, name_;
};

}  // namespace movements
