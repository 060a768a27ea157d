/*
 * Draws one bar chart into a rectangle of a painter the caller owns, on screen or on a page. Its
 * measures come from the height of the painter's current font, so the font set beforehand scales
 * the whole chart. The values' extent is found first, then the plot is cut out of the area, then
 * axes, bars and labels are drawn through one value-to-height mapping. Both ways out restore the
 * painter's state.
 */
#include "reports/bar_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "store/turkish_number.h"

namespace reports {

void PaintBarChart(QPainter& p, const QRectF& area, const QString& title,
                   std::span<const Bar> bars) {
  p.save();
  p.setClipRect(area);
  p.fillRect(area, Qt::white);
  QFont font = p.font();
  const QFontMetricsF fm(font, p.device());
  const double line = fm.height();
  p.setPen(Qt::black);
  QFont bold = font;
  bold.setBold(true);
  p.setFont(bold);
  p.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.4), Qt::AlignCenter, title);
  p.setFont(font);

  double top = 0, bottom = 0;  // the values' extent, 0 included
  for (const Bar& b : bars) {
    top = std::max(top, b.value);
    bottom = std::min(bottom, b.value);
  }
  // Both start at 0, so they are equal only when no bar has a height. The 1 keeps yOf from
  // dividing by zero.
  if (top == bottom) top = 1;
  const auto amount = [](double v) {
    return store::FormatTurkishNumber(v, {.grouped = true, .decimals = 2});
  };
  const double axisWidth =
      std::max(fm.horizontalAdvance(amount(top)), fm.horizontalAdvance(amount(bottom))) +
      line * 0.5;
  const QRectF plot(area.left() + axisWidth, area.top() + line * 1.6,
                    area.width() - axisWidth - line * 0.5, area.height() - line * 3.2);
  // An area too small for the axis texts and labels shows the title alone.
  if (plot.width() <= 0 || plot.height() <= 0 || bars.empty()) {
    if (bars.empty()) p.drawText(area, Qt::AlignCenter, QStringLiteral("Bu aralıkta kayıt yok."));
    p.restore();
    return;
  }
  // With top 300, bottom -100 and a plot 200 high, the value 0 lies 100 / 400 * 200 = 50 above the
  // plot's lower edge, and negative bars hang below it.
  const auto yOf = [&](double v) {
    return plot.bottom() - (v - bottom) / (top - bottom) * plot.height();
  };
  p.setPen(QPen(Qt::gray, 0));
  p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
  p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
  p.setPen(Qt::black);
  p.drawText(QRectF(area.left(), yOf(top) - line / 2, axisWidth - line * 0.25, line),
             Qt::AlignRight | Qt::AlignVCenter, amount(top));
  if (bottom < 0)
    p.drawText(QRectF(area.left(), yOf(bottom) - line / 2, axisWidth - line * 0.25, line),
               Qt::AlignRight | Qt::AlignVCenter, amount(bottom));

  const double slot = plot.width() / double(bars.size());
  // Labels under every n-th bar, as many as fit side by side.
  double widest = 0;
  for (const Bar& b : bars) widest = std::max(widest, fm.horizontalAdvance(b.label));
  const double labelWidth = std::min(widest + line * 0.5, line * 8);
  // Slots of 20 and labels of 50 give ceil(2.5) = 3, so bars 0, 3, 6 and so on are labelled.
  const size_t every = std::max<size_t>(1, size_t(std::ceil(labelWidth / slot)));
  for (size_t i = 0; i < bars.size(); ++i) {
    const double x = plot.left() + slot * double(i);
    const double y0 = yOf(0), y1 = yOf(bars[i].value);
    p.fillRect(QRectF(x + slot * 0.15, std::min(y0, y1), slot * 0.7, std::fabs(y1 - y0)),
               QColor(0x1f, 0x4e, 0x9a));
    if (i % every != 0) continue;
    const QRectF label(x + slot / 2 - labelWidth / 2, plot.bottom() + line * 0.2, labelWidth,
                       line * 1.4);
    p.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
               fm.elidedText(bars[i].label, Qt::ElideRight, labelWidth));
  }
  p.restore();
}

}  // namespace reports
