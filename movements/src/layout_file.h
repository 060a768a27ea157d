// The grid layout file: one CR LF line per column, "<width>,#TRUE#" or "<width>,#FALSE#",
// the width in twips in invariant host. Reading never fails loudly: a missing file reads as
// none, a line that does not read as a width and a truth value reads as nothing.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace movements {

struct LayoutLine {
  float width = 0;
  bool visible = true;
  bool operator==(const LayoutLine&) const = default;
};

// Single precision in invariant host: at most seven significant digits, no grouping, no
// exponent, trailing zeros and a trailing point dropped ("1500", "1507.5", "-3").
QString FormatInvariantWidth(float width);

// One line's items, or nothing when they do not read (or the width is not a sane width).
std::optional<LayoutLine> ParseLayoutLine(const QString& line);

// The first `maxLines` lines of the file; nothing when there is no file or it cannot be read.
std::optional<std::vector<std::optional<LayoutLine>>> ReadLayoutFile(const QString& path,
                                                                     int maxLines);

// Writes the whole file through a temporary file renamed over the old one, so a failed
// write leaves the old file as it was. False when it could not be written.
bool WriteLayoutFile(const QString& path, const std::vector<LayoutLine>& lines);

}  // namespace movements
