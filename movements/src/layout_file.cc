/*
 * Turns column widths and visibility flags into text lines and back. Reading takes the file in
 * bounded pieces and passes each to the line parser; writing formats every width, builds the whole
 * text in memory and commits it in one go. A line's position is its only link to a column, so an
 * unreadable line still takes up an entry.
 */
#include "layout_file.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <cmath>

namespace movements {
namespace {

constexpr float kMaxWidth = 1'000'000;  // twips; anything wider is a damaged line
constexpr qint64 kMaxLineBytes = 256;

}  // namespace

QString FormatInvariantWidth(float width) {
  if (!std::isfinite(width) || width == 0) return QStringLiteral("0");
  // Seven significant digits, then placed by the exponent without writing one.
  // QString::number ignores the process locale (printf would write "1,5e+03" in Turkish).
  const QString e = QString::number(static_cast<double>(width), 'e', 6);  // "-1.234568e+03"
  const bool negative = e.startsWith(u'-');
  const QString mantissa = e.mid(negative ? 1 : 0, 8).remove(u'.');  // seven digits
  const int exponent = e.mid(e.indexOf(u'e') + 1).toInt();
  const int point = exponent + 1;  // digits before the decimal point
  QString s;
  if (point <= 0) {
    // For 0.05 the exponent is -2 and point is -1, so one zero goes before "5000000", giving
    // "0.05" after trimming.
    s = QStringLiteral("0.") + QString(-point, u'0') + mantissa;
  } else if (point >= mantissa.size()) {
    s = mantissa + QString(point - mantissa.size(), u'0');
  } else {
    s = mantissa.left(point) + u'.' + mantissa.mid(point);
  }
  // Without a point the trailing zeros are part of the value: 1000000 must keep all six.
  if (s.contains(u'.')) {
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
  }
  return negative ? u'-' + s : s;
}

std::optional<LayoutLine> ParseLayoutLine(const QString& line) {
  // Splitting at the first comma makes "1507,5,#TRUE#" fail, since its flag reads "5,#TRUE#".
  const int comma = line.indexOf(u',');
  if (comma < 0) return std::nullopt;
  const QString number = line.left(comma).trimmed();
  const QString flag = line.mid(comma + 1).trimmed();
  LayoutLine out;
  if (flag.compare(QStringLiteral("#TRUE#"), Qt::CaseInsensitive) == 0) {
    out.visible = true;
  } else if (flag.compare(QStringLiteral("#FALSE#"), Qt::CaseInsensitive) == 0) {
    out.visible = false;
  } else {
    return std::nullopt;
  }
  bool ok = false;
  const double w = QLocale::c().toDouble(number, &ok);
  // NaN compares false with both limits, so only the finiteness test stops it.
  if (!ok || !std::isfinite(w) || w < 0 || w > kMaxWidth) return std::nullopt;
  out.width = static_cast<float>(w);
  return out;
}

std::optional<std::vector<std::optional<LayoutLine>>> ReadLayoutFile(const QString& path,
                                                                     int maxLines) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  std::vector<std::optional<LayoutLine>> lines;
  while (static_cast<int>(lines.size()) < maxLines && !file.atEnd()) {
    const QByteArray raw = file.readLine(kMaxLineBytes);
    // A last line without a line break is still accepted, because the file is then at its end.
    if (!raw.endsWith('\n') && !file.atEnd()) {  // an endless line: the rest is not ours
      lines.push_back(std::nullopt);
      break;
    }
    QByteArray text = raw;
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    lines.push_back(ParseLayoutLine(QString::fromLatin1(text)));
  }
  return lines;
}

bool WriteLayoutFile(const QString& path, const std::vector<LayoutLine>& lines) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray text;
  for (const LayoutLine& line : lines) {
    text += FormatInvariantWidth(line.width).toLatin1();
    text += line.visible ? ",#TRUE#\r\n" : ",#FALSE#\r\n";
  }
  // A short write is cancelled before commit, so the existing file is not replaced.
  if (file.write(text) != text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace movements
