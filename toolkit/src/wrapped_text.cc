#include "wrapped_text.h"

#include <QFontMetrics>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace toolkit {

WrappedText::WrappedText(const QString& text, const QFont& font, int width)
    : text_(text), layout_(text, font), lineHeight_(std::max(1, QFontMetrics(font).lineSpacing())) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout_.setTextOption(option);
  layout_.beginLayout();
  for (int y = 0;; y += lineHeight_) {
    QTextLine line = layout_.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(std::max(1, width));
    line.setPosition(QPointF(0, y));
  }
  layout_.endLayout();
}

int WrappedText::lineOf(int position) const {
  const QTextLine line = layout_.lineForTextPosition(std::clamp<int>(position, 0, text_.size()));
  // The caret after the last character belongs to the last line.
  return line.isValid() ? line.lineNumber() : std::max(0, lineCount() - 1);
}

QStringList WrappedText::lines(int first, int count) const {
  QStringList shown;
  for (int i = std::max(0, first); i < std::min(lineCount(), first + count); ++i) {
    const QTextLine line = layout_.lineAt(i);
    shown << text_.mid(line.textStart(), line.textLength());
  }
  return shown;
}

void WrappedText::draw(QPainter& painter, QPoint topLeft, int first, int count, int caret) const {
  const QPointF origin(topLeft.x(), topLeft.y() - first * lineHeight_);
  const QRectF clip(topLeft, QSizeF(1e6, count * lineHeight_));
  painter.save();
  painter.setClipRect(clip, Qt::IntersectClip);
  layout_.draw(&painter, origin);
  if (caret >= 0) layout_.drawCursor(&painter, origin, caret);
  painter.restore();
}

}  // namespace toolkit
