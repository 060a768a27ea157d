// The shop's database on the server as one file for the backup: pg_dump's custom format,
// then pg_restore --list over it, so a dump counts only once it reads back. The connection is
// the setting's libpq text, given to the programs with --dbname= (never through a shell); a
// password comes to them through libpq's own means (.pgpass, PGPASSWORD) and is never in an
// argument or a message.
#pragma once

#include <QString>
#include <functional>

#include "jet/status.h"

namespace backup {

// Writes the dump to `file` (replacing it) and checks it. `keepGoing` is asked now and then
// while the programs run; false stops them and fails. A failure's message is Turkish and
// carries the program's own last words; a failed dump's file is removed.
jet::Status DumpServer(const QString& conninfo, const QString& file,
                       const std::function<bool()>& keepGoing = {});

}  // namespace backup
