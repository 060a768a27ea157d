#include "caption_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "toolkit/ui.h"

namespace toolkit {

CaptionButton::CaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CaptionButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  painter.setPen(isEnabled() ? QColor(Qt::black) : colour::kDisabledText);
  painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace toolkit
