#include "page/table_layout_builder.h"

#include "page/column_storage.h"
#include "format/format.h"

namespace jet {
namespace {

// The flags a column of Jet's own tables may carry beyond those every column has.
constexpr uint8_t kSystemMarks = fmt::kColFlagSystem | fmt::kColFlagOwnerSid;

}  // namespace

void LayOutColumns(TableDef& def, const std::vector<Column>& columns, bool system) {
  def.columns.clear();
  uint16_t fixedOffset = 0;
  uint16_t varIndex = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    ColumnDef c;
    c.column = columns[i];
    c.number = uint16_t(i);
    // Text asked to be fixed-length (as Access makes it) keeps its full width in the fixed
    // area; the value encoder pads it.
    const bool fixedText =
        c.column.type == ColumnType::kText && (columns[i].flags & fmt::kColFlagFixed) != 0;
    bool fixed = IsFixedType(c.column.type) || fixedText;
    // Keep only what the engine can honour: variable or fixed, updatable, Jet's own marks.
    uint8_t marks = system ? uint8_t((columns[i].flags & kSystemMarks) | fmt::kColFlagSystem) : 0;
    c.column.flags = uint8_t((fixed ? fmt::kColFlagFixed : 0) | fmt::kColFlagUpdatable | marks);
    if (c.column.type == ColumnType::kText || c.column.type == ColumnType::kMemo) {
      c.sortOrder = fmt::kSortOrderGeneral;
      c.extraFlags = system ? 0 : fmt::kExtraFlagCompressedText;
    }
    if (fixed && !fixedText)
      c.column.size = FixedSize(c.column.type);
    else if (IsLongValue(c.column.type))
      c.column.size = 0;
    if (fixed) {
      c.fixedOffset = fixedOffset;
      fixedOffset = uint16_t(fixedOffset + c.column.size);
    } else {
      c.varIndex = varIndex++;
    }
    def.columns.push_back(c);
  }
  def.maxColumns = uint16_t(columns.size());
  def.varColumns = varIndex;
}

}  // namespace jet
