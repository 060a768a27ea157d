/*
 * Emits clicked() when the left button is released inside the label's own rectangle.
 */
#include "click_label.h"

#include <QMouseEvent>

namespace movements {

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT clicked();
}

}  // namespace movements
