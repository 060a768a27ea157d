/*
 * Gives a table view its touch look by two routes: the palette carries the cell and selection
 * colours, while style sheets carry the grid lines and the scroll bar's width.
 */
#include "screens/touch_grid.h"

#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QTableView>

namespace screens {

void SetTouchGridLook(QTableView& grid) {
  QPalette p = grid.palette();
  // Setting both groups keeps the selected row's colours when the window loses activation.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Base, QColor(0, 255, 255));
    p.setColor(group, QPalette::Text, Qt::black);
    p.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  grid.setPalette(p);
  grid.setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(64,64,64); }"));
  // A bar a fingertip wide: one drag of it reaches any row.
  grid.verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(kTouchRowHeight));
  grid.horizontalHeader()->setMinimumHeight(kTouchRowHeight);
}

}  // namespace screens
