// Prints the cost of a sale (one movement inserted and one stock item edited, in one durable
// transaction) made on a stock file, by the engine or by SQLite holding the same rows, and
// the peak memory of the process. Run once per engine and file, as its own process, so the
// peak is the sale's own (sale_bench.py drives it):
//   jet_sale_benchmark engine FILE.Mdb [SALES]
//   jet_sale_benchmark sqlite FILE.Mdb WORK.sqlite [SALES]
// The sqlite form first copies the rows of FILE.Mdb into WORK.sqlite (journal_mode=DELETE,
// synchronous=FULL, no indexes), outside the measured part. Prints one line:
//   <engine> movements=M items=N sales=S cpu_ms=C wall_ms=W peak_kb=P
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jet/database.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kItemsUsed = 64;  // sales go round these items, spread over the table

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The process's own peak resident memory (VmHWM). getrusage's ru_maxrss is not used: on
// Linux it keeps the peak of the process that started this one, from before its exec.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "jet_sale_benchmark: %s\n", what.c_str());
  std::exit(1);
}

template <class T>
T Must(jet::Result<T> r) {
  if (!r.ok()) Die(r.status().ToString());
  return std::move(*r);
}

void Must(const jet::Status& s) {
  if (!s.ok()) Die(s.ToString());
}

std::vector<jet::Value> Movement(int n, const std::vector<jet::Value>& item) {
  return {std::string("PERAKENDE SATIŞ"),      item[1],    1.0,    item[3], item[2], item[3],
          jet::DateTime{46000.5 + n / 1000.0}, int64_t(1), item[0]};
}

struct Counts {
  size_t items = 0, movements = 0;
};

// The table's row count, and every `step`-th row's id while walking it.
size_t CountRows(jet::Database& db, const std::string& table, size_t step,
                 std::vector<jet::RowId>* picked) {
  size_t n = 0;
  Must(db.Scan(table, [&](jet::RowId id, std::vector<jet::Value>&) -> jet::Result<bool> {
    if (picked && n % step == 0 && picked->size() < kItemsUsed) picked->push_back(id);
    ++n;
    return true;
  }));
  return n;
}

void Report(const char* engine, const Counts& c, int sales, double cpu, double wall) {
  std::printf("%s movements=%zu items=%zu sales=%d cpu_ms=%.3f wall_ms=%.3f peak_kb=%ld\n", engine,
              c.movements, c.items, sales, 1000 * cpu / sales, 1000 * wall / sales, PeakKb());
}

void EngineSales(const std::string& path, int sales) {
  auto db = Must(jet::Database::Open(path));
  Counts c;
  c.movements = CountRows(*db, "StokHareket", 1, nullptr);
  std::vector<jet::RowId> items;
  size_t total = Must(db->Schema("DataStok")).rowCount;
  c.items = CountRows(*db, "DataStok", std::max<size_t>(1, total / kItemsUsed), &items);
  if (items.empty()) Die(path + " has no stock items");
  double cpu = CpuSeconds();
  auto start = Clock::now();
  for (int n = 0; n < sales; ++n) {
    auto tx = Must(db->Begin());
    jet::RowId id = items[size_t(n) % items.size()];
    std::vector<jet::Value> item = Must(tx->ReadRow("DataStok", id));
    Must(tx->Insert("StokHareket", Movement(n, item)).status());
    item[4] = std::get<double>(item[4]) - 1;  // Adet
    item[6] = std::get<double>(item[6]) + 1;  // SatisMiktar
    Must(tx->Update("DataStok", id, item));
    Must(tx->Commit());
  }
  Report("engine", c, sales, CpuSeconds() - cpu,
         std::chrono::duration<double>(Clock::now() - start).count());
}

struct Sqlite {
  sqlite3* db = nullptr;
  ~Sqlite() { sqlite3_close(db); }
  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Die(sqlite3_errmsg(db));
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) Die(sqlite3_errmsg(db));
    return s;
  }
  void Step(sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) Die(sqlite3_errmsg(db));
    sqlite3_reset(s);
  }
};

void Bind(sqlite3_stmt* s, int i, const jet::Value& v) {
  if (auto* t = std::get_if<std::string>(&v)) {
    sqlite3_bind_text(s, i, t->c_str(), int(t->size()), SQLITE_TRANSIENT);
  } else if (auto* d = std::get_if<double>(&v)) {
    sqlite3_bind_double(s, i, *d);
  } else if (auto* l = std::get_if<int64_t>(&v)) {
    sqlite3_bind_int64(s, i, *l);
  } else if (auto* t = std::get_if<jet::DateTime>(&v)) {
    sqlite3_bind_double(s, i, t->days);
  } else {
    sqlite3_bind_null(s, i);
  }
}

// Copies a table's rows into SQLite in one transaction; returns how many.
size_t CopyTable(jet::Database& from, Sqlite& to, const std::string& table, size_t columns) {
  std::string sql = "INSERT INTO " + table + " VALUES (?";
  for (size_t i = 1; i < columns; ++i) sql += ",?";
  sql += ")";
  sqlite3_stmt* insert = to.Prepare(sql.c_str());
  size_t n = 0;
  to.Exec("BEGIN");
  Must(from.Scan(table, [&](jet::RowId, std::vector<jet::Value>& row) -> jet::Result<bool> {
    for (size_t i = 0; i < row.size(); ++i) Bind(insert, int(i + 1), row[i]);
    to.Step(insert);
    ++n;
    return true;
  }));
  to.Exec("COMMIT");
  sqlite3_finalize(insert);
  return n;
}

void SqliteSales(const std::string& mdb, const std::string& path, int sales) {
  std::filesystem::remove(path);
  Sqlite s;
  if (sqlite3_open(path.c_str(), &s.db) != SQLITE_OK) Die("cannot open " + path);
  s.Exec(
      "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
      "CREATE TABLE DataStok (StokKod TEXT, StokAd TEXT, Maliyet REAL, Fiyat REAL, Adet REAL,"
      " AlisMiktar REAL, SatisMiktar REAL, Resim INTEGER);"
      "CREATE TABLE StokHareket (CariUnvan TEXT, StokAd TEXT, Miktar REAL, Fiyat REAL,"
      " gFiyat REAL, Tutar REAL, Tarih REAL, Satis INTEGER, StokKod TEXT);");
  Counts c;
  {
    auto db = Must(jet::Database::Open(mdb));
    c.items = CopyTable(*db, s, "DataStok", 8);
    c.movements = CopyTable(*db, s, "StokHareket", 9);
  }
  if (c.items == 0) Die(mdb + " has no stock items");
  sqlite3_stmt* insert = s.Prepare("INSERT INTO StokHareket VALUES (?,?,?,?,?,?,?,?,?)");
  sqlite3_stmt* read = s.Prepare("SELECT * FROM DataStok WHERE rowid = ?");
  sqlite3_stmt* update = s.Prepare("UPDATE DataStok SET Adet = ?, SatisMiktar = ? WHERE rowid = ?");
  const int64_t step = int64_t(std::max<size_t>(1, c.items / kItemsUsed));
  double cpu = CpuSeconds();
  auto start = Clock::now();
  for (int n = 0; n < sales; ++n) {
    int64_t rowid = 1 + (n % kItemsUsed) * step % int64_t(c.items);
    s.Exec("BEGIN");
    sqlite3_bind_int64(read, 1, rowid);
    if (sqlite3_step(read) != SQLITE_ROW) Die("no stock item at row " + std::to_string(rowid));
    std::vector<jet::Value> item = {
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(read, 0))),
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(read, 1))),
        sqlite3_column_double(read, 2),
        sqlite3_column_double(read, 3),
        sqlite3_column_double(read, 4),
        sqlite3_column_double(read, 5),
        sqlite3_column_double(read, 6)};
    sqlite3_reset(read);
    std::vector<jet::Value> movement = Movement(n, item);
    for (size_t i = 0; i < movement.size(); ++i) Bind(insert, int(i + 1), movement[i]);
    s.Step(insert);
    sqlite3_bind_double(update, 1, std::get<double>(item[4]) - 1);
    sqlite3_bind_double(update, 2, std::get<double>(item[6]) + 1);
    sqlite3_bind_int64(update, 3, rowid);
    s.Step(update);
    s.Exec("COMMIT");
  }
  Report("sqlite", c, sales, CpuSeconds() - cpu,
         std::chrono::duration<double>(Clock::now() - start).count());
  sqlite3_finalize(insert);
  sqlite3_finalize(read);
  sqlite3_finalize(update);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "engine") {
    EngineSales(args[1], args.size() > 2 ? std::atoi(args[2].c_str()) : 20);
  } else if (args.size() >= 3 && args[0] == "sqlite") {
    SqliteSales(args[1], args[2], args.size() > 3 ? std::atoi(args[3].c_str()) : 20);
  } else {
    Die("usage: jet_sale_benchmark engine FILE.Mdb [SALES] | sqlite FILE.Mdb WORK.sqlite [SALES]");
  }
  return 0;
}
