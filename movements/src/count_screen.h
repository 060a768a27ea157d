// The count screen (screen 5, "Devir Stok Girişi") over the controls it lays on its panel:
// an item found by the search box as on the sale screen and taken from the stock list
// shows its code, name, quantity on hand, totals and cost, and its movements in a grid of
// its own where the keyboard stands (a take hides the keyboard, a tap on a box brings it
// back); the counted quantity, typed into its box under the number boxes' rule, is stored by
// "Kaydet" as one movement (stock_count.h), and the search box is then ready for the next
// item, so a shelf is counted without leaving the screen.
#pragma once

#include <QObject>

#include "movements/movements.h"
#include "screens/held_record.h"

class QLabel;
class QPushButton;

namespace screens {
class ScreenHost;
struct Take;
}  // namespace screens

namespace store {
class RecordSet;
}  // namespace store

namespace toolkit {
class TextBox;
}  // namespace toolkit

namespace movements {

class MovementGrid;

class CountScreen : public QObject {
  Q_OBJECT
 public:
  CountScreen(screens::ScreenHost& host, Clock now, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build(QWidget* panel);
  void fillFromTake(const screens::Take& take);
  void countFocused();
  void countChanged();
  void save();
  // Empties the item's boxes and labels and forgets the item.
  void forgetItem();
  // After a save or a count that changed nothing: the keys go to the search box.
  void readyForNextItem();
  void tapped(QObject* box);

  screens::ScreenHost& host_;
  Clock now_;
  screens::HeldRecord item_;           // the item counted, held from its take
  bool filling_ = false;               // the screen sets the boxes' texts itself
  toolkit::TextBox* code_ = nullptr;   // Text5(0)
  toolkit::TextBox* count_ = nullptr;  // Text5(1)
  QLabel* name_ = nullptr;             // Label5(1)
  QLabel* onHand_ = nullptr;           // Label5(3)
  QLabel* totals_ = nullptr;           // Label5(5)
  QPushButton* save_ = nullptr;        // Cmd5(1)
  MovementGrid* grid_ = nullptr;
};

}  // namespace movements
