// Files of the application folder found by name whatever the letter case on disk: the
// shop's files were named on a system that ignores it ("DataCari.mdb", "resim5.JPG"), and
// one name must reach one file, never a second one made beside it.
#pragma once

#include <QString>

namespace store {

// The existing file (not folder) in `folder` whose name equals `name` apart from letter
// case: the exact spelling when it exists, else the first such name in name order; empty
// when there is none.
QString FindFileIgnoringCase(const QString& folder, const QString& name);

// The same file, or `name` in `folder` when none exists (where a new one would go).
QString FilePathIgnoringCase(const QString& folder, const QString& name);

}  // namespace store
