#include "wrapped_text.h"

#include <QFontMetrics>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace toolkit {
namespace {

// The text as it is laid out: each stored line break (CR LF, LF or CR alone) breaks the line
// there. Every character keeps its position, so the caret's place is the same in both: the
// break becomes a line separator, and the CR of a CR LF a character of no width.
QString WithLineBreaks(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\n')) {
      text[i] = QChar::LineSeparator;
    } else if (text[i] == QLatin1Char('\r')) {
      const bool pair = i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
      text[i] = pair ? QChar(0x200B) : QChar(QChar::LineSeparator);
    }
  }
  return text;
}

}  // namespace

WrappedText::WrappedText(const QString& text, const QFont& font, int width)
    : text_(text),
      layout_(WithLineBreaks(text), font),
      lineHeight_(std::max(1, QFontMetrics(font).lineSpacing())) {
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
    QString text = text_.mid(line.textStart(), line.textLength());
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    shown << text;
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
