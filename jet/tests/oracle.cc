/*
 * Reads a database file through outside programs and through the engine, and turns each result
 * into lines of text that can be compared. An outside reader is a shell command built from quoted
 * arguments; its standard error is merged into its output, so what a failing reader prints shows
 * up as a differing row. Row lists are sorted before they are returned, because RowDifference
 * compares them position by position. ReadersDifference joins these steps for one table.
 */
#include "oracle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

#include "json_format.h"
#include "schema/json_value.h"

namespace jet::testing {
namespace {

// The shell takes everything between single quotes literally, so only a quote needs work: close,
// escaped quote, reopen. The name it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string OracleDir() { return std::string(PELVORA_SHARED_DIR) + "/jet4/oracle"; }

std::string ReaderDir() {
  const char* env = std::getenv("MDB_READER_DIR");
  return env && *env ? env : PELVORA_ORACLE_DIR;
}

// exitCode stays -1 when the pipe cannot be opened, and is set to -1 when the shell ends by a
// signal, so neither can be mistaken for a real exit code.
OracleRun RunWithStatus(const std::string& command) {
  OracleRun run;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) run.output.append(buf.data(), n);
  int status = pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Run(const std::string& command) { return RunWithStatus(command).output; }

std::string Jackcess() { return Quote(OracleDir() + "/jackcess/jackcess"); }

// Drops empty lines, keeps a last line that has no newline, and keeps duplicates, so a row read
// twice still counts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Table names from a schema dump: every "name" at the table level.
std::vector<std::string> TableNames(const std::string& schema) {
  std::vector<std::string> names;
  // The level is told by indentation alone: a name counts when exactly six spaces stand between
  // the line break and it. Names nested deeper are passed over, and a dump indented otherwise
  // would give no names.
  const std::string key = "\n      \"name\": \"";
  for (size_t at = schema.find(key); at != std::string::npos; at = schema.find(key, at + 1)) {
    size_t start = at + key.size();
    names.push_back(schema.substr(start, schema.find('"', start) - start));
  }
  return names;
}

}  // namespace

bool OraclesAvailable(std::string* why) {
  if (std::system("command -v mdb-export >/dev/null 2>&1") != 0) {
    *why = "mdbtools is not installed";
    return false;
  }
  if (!std::filesystem::exists(ReaderDir() + "/node_modules/mdb-reader")) {
    *why = "mdb-reader is not installed (scripts/install-deps --test)";
    return false;
  }
  return true;
}

std::vector<std::string> MdbToolsRows(const std::string& path, const std::string& table) {
  return Lines(Run("python3 " + Quote(OracleDir() + "/dump-mdbtools.py") + " " + Quote(path) + " " +
                   Quote(table) + " 2>&1"));
}

std::vector<std::string> MdbReaderRows(const std::string& path, const std::string& table) {
  return Lines(Run("MDB_READER_DIR=" + Quote(ReaderDir()) + " node " +
                   Quote(OracleDir() + "/dump-mdbreader.mjs") + " " + Quote(path) + " " +
                   Quote(table) + " 2>&1"));
}

std::vector<std::string> MdbToolsTables(const std::string& path) {
  return TableNames(
      Run("python3 " + Quote(OracleDir() + "/dump-mdbtools.py") + " " + Quote(path) + " 2>&1"));
}

std::vector<std::string> MdbReaderTables(const std::string& path) {
  return TableNames(Run("MDB_READER_DIR=" + Quote(ReaderDir()) + " node " +
                        Quote(OracleDir() + "/dump-mdbreader.mjs") + " " + Quote(path) + " 2>&1"));
}

bool JackcessAvailable(std::string* why) {
  if (std::system("command -v java >/dev/null 2>&1") != 0) {
    *why = "Java is not installed (scripts/install-deps --test)";
    return false;
  }
  for (const char* jar :
       {"/usr/share/java/commons-lang3.jar", "/usr/share/java/commons-logging.jar"}) {
    if (!std::filesystem::exists(jar)) {
      *why = std::string(jar) + " is missing (scripts/install-deps --test)";
      return false;
    }
  }
  return true;
}

std::vector<std::string> JackcessRows(const std::string& path, const std::string& table) {
  return Lines(Run(Jackcess() + " dump " + Quote(path) + " " + Quote(table) + " 2>&1"));
}

OracleRun JackcessCheck(const std::string& path, const std::vector<std::string>& tables) {
  std::string command = Jackcess() + " check " + Quote(path);
  for (const std::string& t : tables) command += " " + Quote(t);
  return RunWithStatus(command + " 2>&1");
}

std::vector<std::string> JackcessInfo(const std::string& path) {
  const std::string dir = OracleDir() + "/jackcess/";
  const std::string classes = dir + "oracle-tools.jar:" + dir +
                              "jackcess-7a3433dc-patched.jar:/usr/share/java/commons-lang3.jar:"
                              "/usr/share/java/commons-logging.jar";
  const std::string text = Run("java -cp " + Quote(classes) + " JInfo " + Quote(path) + " 2>&1");
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {  // in order, without the file's name and Java's object ids
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // rfind from position 0 tests only the start of the line. Removing the path and the two
    // characters after it lets copies of a database under different names compare equal.
    if (line.rfind(path + ": ", 0) == 0) line.erase(0, path.size() + 2);
    // Java's default text for an object ends in @ and a hash that can differ from run to run:
    // Foo@1a2b becomes Foo. The text after it moves up to the same position, so the search goes on
    // from there.
    for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at)) {
      size_t hex = at + 1;
      while (hex < line.size() && std::isxdigit(static_cast<unsigned char>(line[hex]))) ++hex;
      line.erase(at, hex - at);
    }
    out.push_back(line);
  }
  return out;
}

OracleRun JackcessApply(const std::string& path, const std::string& changeLines) {
  const std::string changes = path + ".changes.jsonl";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell reads it.
  std::ofstream(changes, std::ios::binary) << changeLines;
  OracleRun run =
      RunWithStatus(Jackcess() + " apply " + Quote(path) + " < " + Quote(changes) + " 2>&1");
  std::filesystem::remove(changes);
  return run;
}

// The mdbtools dump shows a GUID as the hex of mdbtools' text form, which lacks the
// last dash: "{7B3330...7D}" is "{30201000-5040-7060-8090A0B0C0D0E0F0}".
std::string HexGuidAsText(const std::string& s) {
  // 76 is two braces around 74 hex digits, which stand for 37 characters: two braces, 32 digits
  // and three dashes. Other text is returned as it is.
  if (s.size() != 76 || s.rfind("{7B", 0) != 0 || s.substr(s.size() - 3) != "7D}") return s;
  std::string out;
  for (size_t i = 1; i + 1 < s.size() - 1; i += 2)
    out += char(std::stoi(s.substr(i, 2), nullptr, 16));
  return out.insert(24, "-");
}

std::vector<std::string> Loosely(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const std::string& row : rows) {
    auto parsed = ParseJson(row);
    // A line that is not a JSON array, such as a reader's error message, is kept whole so that it
    // still shows as a difference.
    if (!parsed.ok() || parsed->kind != JsonValue::Kind::kArray) {
      out.push_back(row);
      continue;
    }
    std::string line = "[";
    for (const JsonValue& cell : parsed->items) {
      if (line.size() > 1) line += ",";
      char buf[40];
      switch (cell.kind) {
        case JsonValue::Kind::kNumber:
          // 0.30000000000000004 and 0.3 both become 0.3 here.
          std::snprintf(buf, sizeof buf, "%.12g", cell.number);
          line += buf;
          break;
        case JsonValue::Kind::kString:
          if (cell.text.empty())
            line += "null";
          else
            tool::AppendJsonString(HexGuidAsText(cell.text), line);
          break;
        case JsonValue::Kind::kBool:
          line += cell.boolean ? "true" : "false";
          break;
        default:
          line += "null";
          break;
      }
    }
    out.push_back(line + "]");
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string RowDifference(const std::vector<std::string>& expected,
                          const std::vector<std::string>& actual) {
  if (expected == actual) return "";
  size_t from = 0;  // show the rows from a little before their first difference
  // from is captured by reference, so cut uses the value set in the loop below. With a first
  // difference at character 100 it is 60, and the part shown starts there and runs for up to 300
  // characters.
  auto cut = [&from](const std::string& s) {
    std::string part = s.substr(std::min(from, s.size()), 300);
    return (from ? "..." : "") + part + (from + 300 < s.size() ? "..." : "");
  };
  std::string out = std::to_string(expected.size()) + " rows expected, " +
                    std::to_string(actual.size()) + " found";
  // Going to the longer length sets a surplus row against (none). The lists are sorted, so a row
  // missing from one shifts the rest: A, B, C against A, C reports B against C.
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    std::string e = i < expected.size() ? expected[i] : "(none)";
    std::string a = i < actual.size() ? actual[i] : "(none)";
    if (e == a) continue;
    while (from < e.size() && from < a.size() && e[from] == a[from]) ++from;
    from = from > 40 ? from - 40 : 0;
    return out + "\n  expected: " + cut(e) + "\n  found:    " + cut(a);
  }
  return out;
}

std::string ReadersDifference(Database& db, const std::string& table) {
  std::vector<std::string> ours = OurRows(db, table);
  std::string out;
  auto note = [&](const char* reader, const std::string& difference) {
    if (!difference.empty()) out += std::string(reader) + ", " + table + ": " + difference + "\n";
  };
  note("Jackcess", RowDifference(ours, JackcessRows(db.path(), table)));
  note("mdb-reader", RowDifference(ours, MdbReaderRows(db.path(), table)));
  // Both sides are loosened, or our own empty texts and long numbers would count as differences.
  note("mdbtools", RowDifference(Loosely(ours), Loosely(MdbToolsRows(db.path(), table))));
  return out;
}

std::vector<std::string> OurRows(Database& db, const std::string& table) {
  std::vector<std::string> out;
  auto snapshot = db.Read(table);
  // A failed read becomes one line of text, so it differs from a reader's rows instead of looking
  // like an empty table.
  if (!snapshot.ok()) return {"error: " + snapshot.status().ToString()};
  for (const auto& row : (*snapshot)->rows) {
    std::string line = "[";
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) line += ",";
      tool::AppendJsonValue(row[i], line);
    }
    out.push_back(line + "]");
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace jet::testing
