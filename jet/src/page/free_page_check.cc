#include "page/free_page_check.h"

#include <algorithm>
#include <optional>
#include <string>

#include "format/byte_reader.h"
#include "format/format.h"
#include "page/table_def_reader.h"
#include "page/usage_map_reader.h"

namespace jet {
namespace {

Status Held(Pager& pager, uint32_t number, const std::string& holder) {
  return Status::Corruption(pager.path() + ", page " + std::to_string(number) +
                            ": marked free in the global usage map, but " + holder +
                            " holds it; the file is damaged and nothing was written to it");
}

Result<bool> MapHolds(Pager& pager, uint32_t pointer, uint32_t number) {
  JET_ASSIGN_OR_RETURN(UsageMap map, ReadUsageMap(pager, pointer));
  return std::binary_search(map.pages.begin(), map.pages.end(), number);
}

// What of the owner named on the page still holds it, if anything: the table's owned-pages
// map (a data page) or one of its indexes' maps (an index page). Nothing when the owner is
// no table definition any more, or one the global map marks free too (a table dropped
// whole): the page is left over from before, so free.
Result<std::optional<std::string>> OwnerHolding(Pager& pager, uint8_t type, uint32_t owner,
                                                uint32_t number) {
  if (owner == 0 || owner >= pager.PageCount() || owner == number)
    return std::optional<std::string>();
  auto def = ReadTableDef(pager, owner, "defined at page " + std::to_string(owner));
  if (!def.ok()) return std::optional<std::string>();
  JET_ASSIGN_OR_RETURN(bool ownerFree,
                       MapHolds(pager, fmt::MakeRowPointer(fmt::kGlobalUsageMapPage, 0), owner));
  if (ownerFree) return std::optional<std::string>();
  const std::string table = "the table defined at page " + std::to_string(owner);
  if (type == fmt::kPageData) {
    JET_ASSIGN_OR_RETURN(bool holds, MapHolds(pager, def->ownedMap, number));
    if (holds) return std::optional<std::string>(table + " (its owned-pages map)");
    return std::optional<std::string>();
  }
  for (const RealIndexDef& index : def->realIndexes) {
    JET_ASSIGN_OR_RETURN(bool holds, MapHolds(pager, index.usageMap, number));
    if (holds) return std::optional<std::string>("an index of " + table);
  }
  return std::optional<std::string>();
}

}  // namespace

Status CheckPageIsFree(Pager& pager, uint32_t number) {
  if (number <= fmt::kGlobalUsageMapPage) return Held(pager, number, "the file's header");
  Page page;
  JET_RETURN_IF_ERROR(pager.ReadPage(number, page));
  const uint8_t type = page[fmt::kPageType];
  ByteReader r(page);
  if (type == fmt::kPageData && r.U32(fmt::kDataOwner) == fmt::kLvalOwner) {
    // A long-value page is freed once its last value is gone (FreeLongValue).
    const uint16_t slots = r.U16(fmt::kDataRowCount);
    for (uint16_t s = 0; s < slots && fmt::SlotEntry(s) + 2 <= page.size(); ++s) {
      if ((r.U16(fmt::SlotEntry(s)) & fmt::kSlotDeleted) != fmt::kSlotDeleted) {
        return Held(pager, number, "a long value (slot " + std::to_string(s) + ")");
      }
    }
    return Status::Ok();
  }
  uint32_t owner = 0;
  if (type == fmt::kPageData) owner = r.U32(fmt::kDataOwner);
  if (type == fmt::kPageIndexNode || type == fmt::kPageIndexLeaf) owner = r.U32(fmt::kIndexOwner);
  JET_ASSIGN_OR_RETURN(std::optional<std::string> holder, OwnerHolding(pager, type, owner, number));
  return holder ? Held(pager, number, *holder) : Status::Ok();
}

}  // namespace jet
