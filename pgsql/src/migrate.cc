/*
 * Moves the program's tables between a Jet file and the server, in either direction.
 * MigrateIntoServer copies the known tables inside one transaction, so a failed table undoes those
 * before it; tables the program does not know are only reported. MigrateToFolder first makes sure
 * no target file exists, then reads the tables from the server and writes them file by file,
 * removing the finished ones when a later one fails. Both go through ConnectWithTables, which
 * creates the program's tables before anything is read or copied.
 */
#include "pgsql/migrate.h"

#include <strings.h>
#include <unistd.h>

#include <memory>

#include "folder_names.h"
#include "jet/database.h"
#include "pgsql/connection.h"
#include "pgsql/connection_setting.h"
#include "pgsql/program_tables.h"
#include "pgsql/table_rows.h"

namespace pgsql {
namespace {

// Bounds how many rows CopyTable gathers in memory before sending them.
constexpr size_t kRowsPerBatch = 2000;

jet::Result<std::unique_ptr<Connection>> ConnectWithTables(const std::string& conninfo) {
  if (auto s = CheckConnectionText(conninfo, "Sunucu adresi"); !s.ok()) return s;
  auto connection = Connection::Open(conninfo);
  if (!connection.ok()) return connection.status();
  if (auto s = CreateProgramTables(**connection); !s.ok()) return s;
  return connection;
}

// For each column of the file's table, its ordinal in the program's table; InvalidArgument
// naming a column the program's table lacks.
jet::Result<std::vector<size_t>> ColumnMap(const jet::TableSchema& file,
                                           const jet::TableSchema& program) {
  // map[i] is the place of the file's column i: file columns (B, A) against program columns (A, B,
  // C) give {1, 0}, and C, absent from the file, is left null by CopyTable.
  std::vector<size_t> map;
  for (const jet::Column& column : file.columns) {
    size_t c = 0;
    while (c < program.columns.size() &&
           strcasecmp(program.columns[c].name.c_str(), column.name.c_str()) != 0) {
      ++c;
    }
    if (c == program.columns.size()) {
      return jet::Status::InvalidArgument(file.name + " tablosunun \"" + column.name +
                                          "\" sütunu programın tablosunda yok; taşınmadı.");
    }
    map.push_back(c);
  }
  return map;
}

// Copies one table of the file inside the open transaction; its row count.
jet::Result<size_t> CopyTable(jet::Database& db, const std::string& name,
                              const jet::TableSchema& program, Connection& connection) {
  auto schema = db.Schema(name);
  if (!schema.ok()) return schema.status();
  auto map = ColumnMap(*schema, program);
  if (!map.ok()) return map.status();
  // No till adds a row between the count and the copy.
  if (auto s =
          connection.Run("LOCK TABLE " + QuoteName(program.name) + " IN SHARE ROW EXCLUSIVE MODE");
      !s.ok()) {
    return s;
  }
  // SHARE ROW EXCLUSIVE blocks other sessions' inserts, updates and deletes until the transaction
  // ends but lets plain reads through, so a count of zero stays true while copying.
  auto held = CountRows(connection, program);
  if (!held.ok()) return held.status();
  if (*held > 0) {
    return jet::Status::Constraint(program.name + " tablosunda sunucuda zaten " +
                                   std::to_string(*held) +
                                   " satır var; üzerine taşınmaz, hiçbir tablo taşınmadı.");
  }
  std::vector<std::vector<jet::Value>> batch;
  size_t copied = 0;
  jet::Status inserted = jet::Status::Ok();
  const jet::Status scanned =
      db.Scan(name, [&](jet::RowId, std::vector<jet::Value>& row) -> jet::Result<bool> {
        std::vector<jet::Value> values(program.columns.size(), jet::Value(jet::Null{}));
        for (size_t c = 0; c < row.size(); ++c) values[(*map)[c]] = std::move(row[c]);
        batch.push_back(std::move(values));
        // A table of 4500 rows is sent as 2000 and 2000 here, and the last 500 go after the scan.
        // Returning false once an insert fails asks the scan to stop.
        if (batch.size() == kRowsPerBatch) {
          inserted = InsertRows(connection, program, batch);
          copied += batch.size();
          batch.clear();
        }
        return inserted.ok();
      });
  // Checked before scanned, since a scan stopped by its visitor need not report an error of its
  // own.
  if (!inserted.ok()) return inserted;
  if (!scanned.ok()) return scanned;
  if (auto s = InsertRows(connection, program, batch); !s.ok()) return s;
  return copied + batch.size();
}

// Writes one data file of the program beside its name, then puts it in place.
jet::Status WriteDataFile(const std::string& path, const ProgramFile& file,
                          const std::vector<TableRows>& rows) {
  const std::string temporary = path + ".tasiniyor";
  // A temporary file left behind by an interrupted run is removed before the new one is created
  // under the same name.
  jet::FileSystem* fs = jet::FileSystem::Default();
  (void)fs->Remove(temporary);
  // The lambda's end destroys the transaction and then the database, so neither is still open on
  // the temporary file when it is renamed.
  jet::Status status = [&]() -> jet::Status {
    auto db = jet::Database::Create(temporary, file.tables, fs);
    if (!db.ok()) return db.status();
    auto transaction = (*db)->Begin();
    if (!transaction.ok()) return transaction.status();
    for (const TableRows& table : rows) {
      for (const auto& row : table.snapshot.rows) {
        auto inserted = (*transaction)->Insert(table.snapshot.schema.name, row);
        if (!inserted.ok()) return inserted.status();
      }
    }
    return (*transaction)->Commit();
  }();
  // Only a committed file takes the real name. The folder is then synced so that the rename lasts;
  // its path keeps the slash, a/ for a/DataCari.Mdb.
  if (status.ok()) status = fs->Rename(temporary, path);
  if (status.ok()) return fs->SyncDirectory(path.substr(0, path.rfind('/') + 1));
  (void)fs->Remove(temporary);
  (void)fs->Remove(temporary + "-journal");
  return status;
}

}  // namespace

jet::Result<MigrateReport> MigrateIntoServer(const std::string& mdbPath,
                                             const std::string& conninfo) {
  // The file is opened and its tables listed before the server is contacted, so a bad path changes
  // nothing there.
  auto db = jet::Database::Open(mdbPath);
  if (!db.ok()) {
    return jet::Status::IoError(mdbPath + " açılamadı: " + db.status().message());
  }
  auto names = (*db)->TableNames();
  if (!names.ok()) return names.status();
  auto connection = ConnectWithTables(conninfo);
  if (!connection.ok()) return connection.status();
  Connection& server = **connection;

  MigrateReport report;
  std::vector<std::string> skipped;
  if (auto s = server.Run("BEGIN"); !s.ok()) return s;
  jet::Status status = jet::Status::Ok();
  for (const std::string& name : *names) {
    const jet::TableSchema* program = FindProgramTable(name);
    if (program == nullptr) {
      skipped.push_back(name);
      continue;
    }
    auto copied = CopyTable(**db, name, *program, server);
    if (!copied.ok()) {
      status = copied.status();
      break;
    }
    report.lines.push_back(program->name + ": " + std::to_string(*copied) + " satır");
  }
  if (status.ok() && report.lines.empty()) {
    status =
        jet::Status::InvalidArgument(mdbPath + " dosyasında programın tablolarından hiçbiri yok.");
  }
  if (status.ok()) status = server.Run("COMMIT");
  if (!status.ok()) {
    // After a failed statement the transaction stays open until a ROLLBACK; on a lost connection
    // there is nothing to send one to.
    if (!server.Lost()) (void)server.Run("ROLLBACK");
    return status;
  }
  for (const std::string& name : skipped) {
    report.lines.push_back(name + ": programın tablosu değil, taşınmadı");
  }
  return report;
}

jet::Result<MigrateReport> MigrateToFolder(const std::string& conninfo, const std::string& folder) {
  if (access(folder.c_str(), W_OK) != 0) {
    return jet::Status::IoError(folder + " klasörüne yazılamıyor.");
  }
  for (const ProgramFile& file : ProgramFiles()) {
    // Any letter case counts as present, so datacari.mdb blocks DataCari.Mdb even on a
    // case-sensitive file system.
    const std::string there = FindIgnoringCase(folder, file.name + ".Mdb");
    if (!there.empty()) {
      return jet::Status::InvalidArgument(there +
                                          " zaten var; üzerine yazılmaz, hiçbir dosya yazılmadı.");
    }
  }
  auto connection = ConnectWithTables(conninfo);
  if (!connection.ok()) return connection.status();
  // The tables of every file in one list, in the order of ProgramFiles, so that one ReadTables
  // call covers them. The loop below cuts the result by the same order and would mix up tables if
  // either changed alone.
  std::vector<jet::TableSchema> all;
  for (const ProgramFile& file : ProgramFiles()) {
    all.insert(all.end(), file.tables.begin(), file.tables.end());
  }
  auto rows = ReadTables(**connection, all);
  if (!rows.ok()) return rows.status();

  MigrateReport report;
  std::vector<std::string> written;
  size_t next = 0;
  for (const ProgramFile& file : ProgramFiles()) {
    // With files of 3 and 2 tables the slices are [0, 3) and [3, 5).
    const std::vector<TableRows> fileRows(rows->begin() + long(next),
                                          rows->begin() + long(next + file.tables.size()));
    next += file.tables.size();
    const std::string path = folder + "/" + file.name + ".Mdb";
    if (auto s = WriteDataFile(path, file, fileRows); !s.ok()) {
      // All the files or none: a half-moved shop is worse than none.
      for (const std::string& done : written) (void)jet::FileSystem::Default()->Remove(done);
      return s;
    }
    written.push_back(path);
    for (const TableRows& table : fileRows) {
      report.lines.push_back(table.snapshot.schema.name + ": " +
                             std::to_string(table.snapshot.rows.size()) + " satır");
    }
  }
  return report;
}

}  // namespace pgsql
