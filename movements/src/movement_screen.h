// The behaviour of the sale and purchase screen over its panel's controls: the selector
// labels, the boxes' focus and change rules with the amount, the save button following the
// amount, the sale/purchase toggle, the save and the delete, the delete button following
// DataStokHar, and the hooks the main window runs at opening screen 4 and at activation.
#pragma once

#include <QObject>
#include <QString>

#include "movement_panel.h"
#include "taken_stock_item.h"

namespace screens {
class ScreenHost;
}

namespace movements {

class MovementScreen : public QObject {
  Q_OBJECT
 public:
  MovementScreen(screens::ScreenHost& host, QObject* parent);

  const MovementPanel& panel() const { return panel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseSearch(int label);
  void boxFocused(int box);
  void boxChanged(int box);
  void setAmount(const QString& caption);
  void toggleKind();
  void save();
  void followMovementCount();

  screens::ScreenHost& host_;
  MovementPanel panel_;
  TakenStockItem item_;
};

}  // namespace movements
