// The customer account screen (panel 0): six field boxes, one per column of DataCari,
// "Yeni Kayıt" (new account) and "Düzelt" (save changes to the account shown). Builds its
// controls onto the panel and owns their handlers; the search reports its outcomes here.
#pragma once

#include <QObject>
#include <QPushButton>
#include <array>

#include "screens/screen_host.h"
#include "field_edits.h"
#include "search_screen.h"
#include "screens/held_record.h"
#include "store/columns.h"
#include "toolkit/text_box.h"

namespace records {

class CustomerScreen : public QObject, public SearchScreen {
 public:
  explicit CustomerScreen(screens::ScreenHost& host);

  void SearchMissed() override;
  void SearchHit() override {}
  void Take(const std::shared_ptr<store::RecordSet>& set) override;
  // The screen was blanked: no account is shown any more.
  void Forget();
  // The close button of any screen: both buttons disabled; the screen's own close also
  // forgets the account shown.
  void Close(bool ownScreen);

  // Cursortxt, which lies on this panel: the name of the stock item taken last.
  toolkit::TextBox* takenItemName() const { return takenItemName_; }

 private:
  std::vector<toolkit::TextBox*> BuildControls();
  void BoxChanged(int column);
  void BoxGotFocus(int column);
  void Save(bool newRecord);

  screens::ScreenHost& host_;
  std::array<toolkit::TextBox*, store::cari::kColumnCount> boxes_{};  // Text0(i): column i
  QPushButton* edit_ = nullptr;                                       // Cmd0(0) "Düzelt"
  QPushButton* newRecord_ = nullptr;                                  // Cmd0(1) "Yeni Kayıt"
  toolkit::TextBox* takenItemName_ = nullptr;
  screens::HeldRecord shown_;
  FieldEdits edits_;
};

}  // namespace records
