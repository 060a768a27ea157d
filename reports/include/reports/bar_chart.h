// The reports' one bar chart, drawn with a QPainter into any rectangle: on the screen and on
// the PDF's first page. Its title on top, one bar a value from 0 (a negative value goes
// down), the largest value on the axis, the labels under the bars (only as many as fit).
#pragma once

#include <QRectF>
#include <QString>
#include <span>

#include "reports/report.h"

class QPainter;

namespace reports {

void PaintBarChart(QPainter& painter, const QRectF& area, const QString& title,
                   std::span<const Bar> bars);

}  // namespace reports
