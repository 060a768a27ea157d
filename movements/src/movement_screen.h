// The behaviour of the sale and purchase screen over its panel's controls: the selectors,
// the boxes' focus and change rules with the amount, the save button following the amount,
// the sale/purchase toggle, the save (the line saved becomes the grid's chosen row, in view)
// and the delete of the grid's chosen row, the delete button following that row; and its answers to
// the host: a take on this screen fills its boxes, a search disables its buttons, closing puts its
// controls back, opening resets the amount and every activation applies the grid's layout file.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "movement_panel.h"
#include "movements/movements.h"
#include "screens/held_record.h"

namespace screens {
class ScreenHost;
struct Take;
}  // namespace screens

namespace movements {

class MovementScreen : public QObject {
  Q_OBJECT
 public:
  MovementScreen(screens::ScreenHost& host, Clock now, QObject* parent);

  const MovementPanel& panel() const { return panel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseSearch(int label);
  void boxFocused(int box);
  void boxChanged(int box);
  void keepNumber(toolkit::TextBox* box);
  void fillFromTake(const screens::Take& take);
  void setAmount(const QString& caption);
  void toggleKind();
  void showKind();
  void save();
  void deleteRow();
  void close();
  bool chosenRowShown() const;
  void followChosenRow();

  screens::ScreenHost& host_;
  MovementPanel panel_;
  screens::HeldRecord item_;  // the stock item the line names, held from its take
  bool sale_ = true;          // the line's kind: a sale, or a purchase
  Clock now_;
  QDateTime lastDelete_;  // when "Satır Sil" last deleted a row
};

}  // namespace movements
