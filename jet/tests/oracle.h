// The independent readers (mdbtools and mdb-reader through the shared dump scripts, and
// Jackcess, which also checks indexes and writes) and our own reader, each giving a table's
// rows as normalized JSON lines, sorted so that readers that order relocated rows
// differently still compare equal.
#pragma once

#include <string>
#include <vector>

#include "jet/database.h"

namespace jet::testing {

// Empty when the reader is not installed; the message says why.
bool OraclesAvailable(std::string* why);
std::vector<std::string> MdbToolsRows(const std::string& path, const std::string& table);
std::vector<std::string> MdbReaderRows(const std::string& path, const std::string& table);
std::vector<std::string> OurRows(Database& db, const std::string& table);
std::vector<std::string> MdbToolsTables(const std::string& path);
// For comparing with mdbtools, which reports an empty text as null and prints doubles
// with 15 significant digits: both sides with "" as null and numbers to 12 digits, sorted.
std::vector<std::string> Loosely(const std::vector<std::string>& rows);
// "" when equal, else the row counts and the first differing rows, shortened.
std::string RowDifference(const std::vector<std::string>& expected,
                          const std::vector<std::string>& actual);
std::vector<std::string> MdbReaderTables(const std::string& path);
// "" when Jackcess, mdb-reader and mdbtools (loosely) each read the table's rows as we do;
// else each reader's difference, named.
std::string ReadersDifference(Database& db, const std::string& table);

// Jackcess: a third reader, an index checker and a second writer. Available when Java and
// the libraries it runs on are installed (scripts/install-deps --test); else `why` says so.
bool JackcessAvailable(std::string* why);
std::vector<std::string> JackcessRows(const std::string& path, const std::string& table);
struct OracleRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};
// Validates every index (of the named tables only, when some are given); exit 0 when sound.
OracleRun JackcessCheck(const std::string& path, const std::vector<std::string>& tables = {});
// What Jackcess reads of the file as a whole, line by line: its format (Access 2000, or
// "generic Jet 4" without the database's properties), sort order, and per table the
// columns with their raw flags, the table's and columns' properties and each index.
std::vector<std::string> JackcessInfo(const std::string& path);
// Applies change lines in the form of pelvora-mdb apply, written by Jackcess.
OracleRun JackcessApply(const std::string& path, const std::string& changeLines);

}  // namespace jet::testing
