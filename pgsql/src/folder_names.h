// A file in a folder by its name in any ASCII letter case, as a shop's files (DataCari.mdb,
// pelvora.ini) are found.
#pragma once

#include <string>

namespace pgsql {

// The path of the first entry of `folder` named `name` in any letter case, the exact
// spelling first; "" when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name);

}  // namespace pgsql
