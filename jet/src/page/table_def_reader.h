// Reads a table definition from its pages: the first page whole, then each continuation
// page named by the one before (a loop or a page past the end is corruption), and every
// count checked against the stored length before anything is sized from it.
#pragma once

#include <cstdint>
#include <string>

#include "jet/status.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

// `page` is the first TDEF page; `name` names the table in errors.
Result<TableDef> ReadTableDef(PageSource& src, uint32_t page, const std::string& name);

// The row count the definition whose first page is `page` stores now, reading that page only
// (the count lives on it; writers keep it as rows come and go).
Result<uint32_t> ReadTableRowCount(PageSource& src, uint32_t page, const std::string& name);

}  // namespace jet
