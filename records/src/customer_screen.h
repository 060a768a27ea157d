// The customer account screen (panel 0): six field boxes, one per column of DataCari,
// "Yeni Kayıt" (new account) and "Düzelt" (save changes to the account shown). Builds its
// controls onto the panel and owns their handlers; the search reports its outcomes here.
#pragma once

#include <QObject>
#include <QPushButton>
#include <array>

#include "screens/screen_host.h"
#include "search_screen.h"
#include "shown_record.h"
#include "toolkit/text_box.h"

namespace records {

class CustomerScreen : public QObject, public SearchScreen {
 public:
  explicit CustomerScreen(screens::ScreenHost& host);

  void SearchMissed() override;
  void SearchHit() override {}
  void Take(const std::shared_ptr<store::RecordSet>& set) override;
  // The screen was blanked or closed: no account is shown any more.
  void Forget() { shown_.Forget(); }

 private:
  void BuildControls();
  void BoxChanged(int i);
  void BoxGotFocus(int i);
  void Save(int k);

  screens::ScreenHost& host_;
  std::array<toolkit::TextBox*, 6> boxes_{};    // Text0(i) shows column i
  std::array<QPushButton*, 2> buttons_{};  // Cmd0(0) "Düzelt", Cmd0(1) "Yeni Kayıt"
  ShownRecord shown_;
};

}  // namespace records
