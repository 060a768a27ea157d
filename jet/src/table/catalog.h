// The catalog: MSysObjects (table definition on page 2) lists every object. Tables are
// the rows of type 1 under the "Tables" container; their Id is their TDEF page. System
// and hidden-system tables are marked so callers can leave them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jet/status.h"
#include "io/page_source.h"

namespace jet {

struct CatalogTable {
  std::string name;
  uint32_t tdefPage = 0;
  bool system = false;  // flags 0x80000002: MSys* and Access's own tables
};

// Every table in catalog (row) order.
Result<std::vector<CatalogTable>> ReadCatalog(PageSource& src);

}  // namespace jet
