// The pelvora-mdb sub-commands. Each lives in its own file and returns the exit code:
// 0 success, 1 the file or input has problems (check, apply), 2 usage, open or I/O error.
// A new command is one more file and one more row in the table in main.cc.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jet/database.h"

namespace jet::tool {

constexpr int kExitOk = 0;
constexpr int kExitProblems = 1;
constexpr int kExitError = 2;

struct Command {
  const char* name;
  const char* arguments;  // shown in the usage text
  size_t argumentCount;
  int (*run)(const std::vector<std::string>& args);
  const char* help = nullptr;  // shown under the usage line, for commands that change a file
};

int RunTables(const std::vector<std::string>& args);
int RunSchema(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunCreate(const std::vector<std::string>& args);
int RunApply(const std::vector<std::string>& args);
int RunCompact(const std::vector<std::string>& args);
int RunAddTable(const std::vector<std::string>& args);

// Prints "pelvora-mdb: <message>" on standard error and returns kExitError.
int ReportError(const std::string& message);
// The same for an engine status; an interrupted save that this run cannot undo is named
// in the words the shop's staff know it by.
int ReportError(const Status& status);
// Reports a change that failed, its message after `prefix`, and returns the exit code: 2
// when the machine stood in the way (I/O, locks, a save to undo first, memory, a file
// replaced or with several names), 1 when the change or the file's content did.
int ReportFailure(const Status& status, const std::string& prefix = "");
// Writes the bytes to standard output; false when the write failed.
bool WriteOut(const std::string& text);
// Opens FILE read-only; on failure reports it and leaves `db` empty.
std::shared_ptr<Database> OpenOrReport(const std::string& path);
// The tables of a schema file (the form create reads); on failure reports it and sets
// `exitCode` (2: unreadable, 1: not a schema).
std::optional<std::vector<TableSchema>> ReadSchemaOrReport(const std::string& path, int& exitCode);

}  // namespace jet::tool
