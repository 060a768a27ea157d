// The behaviour of the account lines' screen over its panel's controls: a take of an account
// fills the code and title and shows its statement (the keyboard goes, a tap on a box brings
// it back); the amount box keeps a number as the movement screen's boxes do; "Yeni Kayıt"
// stores a line, "Düzelt" corrects the chosen cash line's amount and explanation, "Satır Sil"
// deletes it after a question naming its date and amount. The statement and balance are read
// from the files again at every take, save and activation, so another program's lines show.
#pragma once

#include <QObject>
#include <memory>

#include "ledger/ledger_screen.h"
#include "ledger_panel.h"
#include "screens/held_record.h"
#include "store/data_source.h"

namespace screens {
struct Take;
}  // namespace screens

namespace ledger {

class LedgerScreen : public QObject {
  Q_OBJECT
 public:
  LedgerScreen(screens::ScreenHost& host, Clock now, QObject* parent);

  const LedgerPanel& panel() const { return panel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void boxFocused(toolkit::TextBox* box, int field);
  void fillFromTake(const screens::Take& take);
  void forgetAccount();
  void refreshStatement();
  void lineChosen();
  void toggleKind();
  void addLine();
  void correctLine();
  void deleteLine();
  // The amount box read; nothing, and the reason shown, when it holds no amount to store.
  std::optional<double> amountOrSayWhy();
  // The cash set standing on the chosen line; null (and the user told) when none is chosen.
  store::RecordSet* chosenCashLine();

  screens::ScreenHost& host_;
  LedgerPanel panel_;
  Clock now_;
  screens::HeldRecord account_;  // the account taken, by its code
  bool collection_ = true;       // the kind of the next line: a collection, or a payment
  // The account's lines as read at the last refresh: movements of its title, cash lines of its
  // code. The statement's rows point into the cash set read then.
  store::DataSource movements_;
  store::DataSource cashLines_;
  std::shared_ptr<store::RecordSet> shownCash_;
};

}  // namespace ledger
