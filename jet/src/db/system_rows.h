// The rows of the system tables: those of a new file (the catalog, MSysObjects: the three
// containers, MSysDb, the system tables, then one row per user table; the permissions,
// MSysACEs: Jet's own, then full rights on each user table), with the entries of their
// indexes, and the rows any file gains with a user table. Rows are made by column name, so
// they fit a file whose system tables another program made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jet/status.h"
#include "db/new_file_pages.h"
#include "db/system_tables.h"
#include "page/table_def.h"

namespace jet {

struct CatalogObject {
  int32_t id, parent;
  std::string name;
  int16_t type;
  int64_t flags;
};

// The creator's SID Jet writes as the owner of every object of a new file.
extern const Bytes kCreatorSid;

// Object `o`'s row of MSysObjects (`catalog`), created and changed at `created`.
Result<std::vector<Value>> CatalogRow(const TableDef& catalog, const CatalogObject& o,
                                      double created, const Bytes& owner);
// A user table's catalog object: its id is its definition's page.
CatalogObject UserTableObject(const TableDef& table);

// Who gets rights on a new user table: every account holding rights on the Tables
// container, once each, in the order of those rows. Fed every permission row in turn.
void NoteTableRightHolder(std::vector<Bytes>& holders, int64_t object, const Bytes& sid);
// The permission rows of MSysACEs (`aces`) giving each holder full rights on table `id`.
Result<std::vector<std::vector<Value>>> UserTableAceRows(const TableDef& aces, int32_t id,
                                                         const std::vector<Bytes>& holders);

// Fills the data pages of both tables and sets their row counts. `created` (an Access
// date) is every object's creation and change time.
Result<SystemIndexEntries> WriteSystemRows(NewFilePages& file, SystemTables& system,
                                           const std::vector<TableDef>& user, double created);

}  // namespace jet
