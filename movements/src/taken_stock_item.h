// The stock item a movement line names: remembered from the take of the stock list on this
// screen (the take's record set, held, and the item's position in it), forgotten when the
// item-name box is cleared, after a save and when the screen closes. A later search or click
// that moves or re-opens DataStok changes nothing here (the store keeps a held set usable
// after a refresh).
#pragma once

#include <QString>
#include <memory>

namespace store {
class RecordSet;
}  // namespace store

namespace movements {

class TakenStockItem {
 public:
  // Remembers the item at `position` of `set`; forgets when there is none there.
  void remember(const std::shared_ptr<store::RecordSet>& set, int position);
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
