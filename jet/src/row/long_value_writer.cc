#include "long_value_writer.h"

#include <algorithm>

#include "byte_writer.h"
#include "data_page_writer.h"
#include "format.h"
#include "usage_map_reader.h"
#include "usage_map_writer.h"

namespace jet {
namespace {

// Data per chained row, after its pointer to the next one.
constexpr size_t kChainPiece = fmt::kLvalSingleMax - fmt::kLvalPieceData;

bool IsLvalPage(const Page& p) {
  return p[fmt::kPageType] == fmt::kPageData && Get32(&p[fmt::kDataOwner]) == fmt::kLvalOwner;
}

std::vector<uint8_t> Header(size_t length, uint32_t kind, uint32_t pointer) {
  std::vector<uint8_t> header(fmt::kLvalHeaderSize, 0);
  Put32(&header[fmt::kLvalLengthAndKind], uint32_t(length) | kind);
  Put32(&header[fmt::kLvalPointer], pointer);
  return header;
}

}  // namespace

Result<uint32_t> LongValueWriter::Place(const LongValueMaps* maps,
                                        const std::vector<uint8_t>& row) {
  std::vector<uint32_t> candidates;
  if (current_) candidates.push_back(current_);
  if (maps) {
    JET_ASSIGN_OR_RETURN(UsageMap free, ReadUsageMap(pager_, maps->freeMap));
    candidates.insert(candidates.end(), free.pages.begin(), free.pages.end());
  }
  Page page;
  for (uint32_t number : candidates) {
    JET_RETURN_IF_ERROR(pager_.ReadPage(number, page));
    if (!IsLvalPage(page)) continue;
    DataPageWriter editor(page);
    if (!editor.CanAdd(row.size())) continue;
    uint16_t slot = editor.Add(row, 0);
    JET_RETURN_IF_ERROR(pager_.WritePage(number, page));
    current_ = number;
    return fmt::MakeRowPointer(number, uint8_t(slot));
  }
  JET_ASSIGN_OR_RETURN(uint32_t number, AllocatePage(pager_));
  DataPageWriter::Init(page, fmt::kLvalOwner);
  uint16_t slot = DataPageWriter(page).Add(row, 0);
  JET_RETURN_IF_ERROR(pager_.WritePage(number, page));
  if (maps) {
    JET_RETURN_IF_ERROR(AddToUsageMap(pager_, maps->ownedMap, number));
    JET_RETURN_IF_ERROR(AddToUsageMap(pager_, maps->freeMap, number));
  }
  current_ = number;
  return fmt::MakeRowPointer(number, uint8_t(slot));
}

Result<std::vector<uint8_t>> LongValueWriter::Store(const TableDef& table, const ColumnDef& column,
                                                    const std::vector<uint8_t>& data) {
  if (data.size() > fmt::kLvalLengthMask) {
    return Status::InvalidArgument("value for column " + column.column.name + " is too long");
  }
  const LongValueMaps* maps = nullptr;
  for (const LongValueMaps& m : table.longValueMaps) {
    if (m.columnNumber == column.number) maps = &m;
  }
  if (data.size() <= fmt::kLvalSingleMax) {
    JET_ASSIGN_OR_RETURN(uint32_t at, Place(maps, data));
    return Header(data.size(), fmt::kLvalSingle, at);
  }
  // A chain, written last piece first so each piece knows where the next one is.
  uint32_t next = 0;
  size_t pieces = (data.size() + kChainPiece - 1) / kChainPiece;
  for (size_t i = pieces; i-- > 0;) {
    size_t from = i * kChainPiece;
    size_t n = std::min(kChainPiece, data.size() - from);
    std::vector<uint8_t> row(fmt::kLvalPieceData + n);
    Put32(&row[fmt::kLvalPieceNext], next);
    std::copy(data.begin() + int64_t(from), data.begin() + int64_t(from + n),
              row.begin() + fmt::kLvalPieceData);
    JET_ASSIGN_OR_RETURN(next, Place(maps, row));
  }
  return Header(data.size(), fmt::kLvalChain, next);
}

}  // namespace jet
