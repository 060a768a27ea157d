// Prints durable single-row inserts per second, each row its own transaction, for the
// engine and for SQLite (journal_mode=DELETE, synchronous=FULL) in the same folder, and
// the two file sizes after 100,000 movement rows (inserted 1,000 per transaction); then
// single-row inserts into copies of the shop's stock file, with its indexes and without.
//   jet_insert_benchmark [FOLDER] [SINGLE_ROW_COUNT]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "jet/check.h"
#include "jet/database.h"

namespace {

using Clock = std::chrono::steady_clock;
// This total includes the rows of the timed single-row phase, so the batched phase adds only the
// remainder.
constexpr int kMovementRows = 100000;
constexpr int kBatch = 1000;

// Sets no indexes, so the size comparison is between two plain tables. Values are matched to
// columns by position: this order, the one in AsRow, the CREATE TABLE in Sqlite::Open and the bind
// numbers in Sqlite::Insert must change together.
jet::TableSchema Movements() {
  auto col = [](const char* name, jet::ColumnType type, uint16_t size = 0) {
    jet::Column c;
    c.name = name;
    c.type = type;
    c.size = size;
    return c;
  };
  jet::TableSchema t;
  t.name = "StokHareket";
  t.columns = {
      col("CariUnvan", jet::ColumnType::kText, 200), col("StokAd", jet::ColumnType::kText, 200),
      col("Miktar", jet::ColumnType::kDouble),       col("Fiyat", jet::ColumnType::kDouble),
      col("gFiyat", jet::ColumnType::kDouble),       col("Tutar", jet::ColumnType::kDouble),
      col("Tarih", jet::ColumnType::kDateTime),      col("Satis", jet::ColumnType::kLong),
      col("StokKod", jet::ColumnType::kText, 100)};
  return t;
}

struct Movement {
  std::string account, item, code;
  double quantity, price, cost, amount, date;
  int sale;
};

// Depends on n alone, so both engines store identical rows and a rerun repeats them. Items cycle
// through 300 names and codes, and the date moves on one day per 300 rows. For n = 301: item 1,
// code 8691000001, quantity 2, amount 87.5 * 2 = 175, date about 45293.0033, sale 1.
Movement MakeMovement(int n) {
  return {"PERAKENDE SATIŞ",
          "Çaykur Rize Turist Çay 500 g " + std::to_string(n % 300),
          "869" + std::to_string(1000000 + n % 300),
          double(1 + n % 4),
          87.5,
          70.25,
          87.5 * (1 + n % 4),
          45292.0 + n / 300.0,
          n % 2};
}

// Puts the fields in table order, which differs from the struct's: code comes last. DateTime and
// int64_t pick the Value kinds for the date and the kLong column; a bare double would not be
// marked as a date.
std::vector<jet::Value> AsRow(const Movement& m) {
  return {m.account,       m.item, m.quantity, m.price, m.cost, m.amount, jet::DateTime{m.date},
          int64_t(m.sale), m.code};
}

// Returns false so that a bool function can report and leave in one statement; main uses the comma
// operator to turn the same call into exit code 1.
bool Fail(const std::string& what) {
  std::fprintf(stderr, "jet_insert_benchmark: %s\n", what.c_str());
  return false;
}

// Inserts rows [from, to) in transactions of `batch` rows.
bool JetInsert(jet::Database& db, int from, int to, int batch) {
  // The inner loop advances n, so the outer one runs once per transaction. From 200 to 100,000 in
  // batches of 1,000, the first covers 200 to 1,199 and the last only the 800 rows from 99,200.
  for (int n = from; n < to;) {
    auto tx = db.Begin();
    if (!tx.ok()) return Fail(tx.status().ToString());
    for (int end = std::min(to, n + batch); n < end; ++n) {
      auto id = (*tx)->Insert("StokHareket", AsRow(MakeMovement(n)));
      // Leaving here destroys the uncommitted transaction, which rolls this batch back; batches
      // already committed stay in the file.
      if (!id.ok()) return Fail(id.status().ToString());
    }
    jet::Status s = (*tx)->Commit();
    if (!s.ok()) return Fail(s.ToString());
  }
  return true;
}

struct Sqlite {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  // The statement has to go before its connection, because sqlite3_close refuses to close while
  // one is outstanding. Both calls accept null, so a failed Open needs no special cleanup.
  ~Sqlite() {
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  bool Open(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return Fail("sqlite open");
    const char* setup =
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
        "CREATE TABLE StokHareket (CariUnvan TEXT, StokAd TEXT, Miktar REAL, Fiyat REAL,"
        " gFiyat REAL, Tutar REAL, Tarih REAL, Satis INTEGER, StokKod TEXT);";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK)
      return Fail(sqlite3_errmsg(db));
    return sqlite3_prepare_v2(db, "INSERT INTO StokHareket VALUES (?,?,?,?,?,?,?,?,?)", -1, &insert,
                              nullptr) == SQLITE_OK ||
           Fail(sqlite3_errmsg(db));
  }
  // Batches exactly as JetInsert does, so the two rates compare the same work. One prepared
  // statement serves every row, which keeps SQL parsing out of the measured time.
  bool Insert(int from, int to, int batch) {
    for (int n = from; n < to;) {
      // Without an explicit BEGIN, SQLite would commit after each INSERT whatever the batch size.
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      for (int end = std::min(to, n + batch); n < end; ++n) {
        Movement m = MakeMovement(n);
        sqlite3_bind_text(insert, 1, m.account.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, m.item.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, m.quantity);
        sqlite3_bind_double(insert, 4, m.price);
        sqlite3_bind_double(insert, 5, m.cost);
        sqlite3_bind_double(insert, 6, m.amount);
        sqlite3_bind_double(insert, 7, m.date);
        sqlite3_bind_int(insert, 8, m.sale);
        sqlite3_bind_text(insert, 9, m.code.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) return Fail(sqlite3_errmsg(db));
        // A stepped statement must be reset before new values can be bound to it for the next row.
        sqlite3_reset(insert);
      }
      if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(sqlite3_errmsg(db));
    }
    return true;
  }
};

// Converts to fractional seconds first, so short runs are not rounded: 200 rows in 0.5 s give 400.
double PerSecond(int rows, Clock::duration d) {
  return rows / std::chrono::duration<double>(d).count();
}

// The shop's movements table, 19,000 rows, once with its StokKod and Tarih indexes and
// once without: the price of keeping the indexes on each durable insert.
bool ShopFiles(const std::filesystem::path& folder, int rows) {
  namespace fs = std::filesystem;
  std::printf("durable single-row inserts into the shop's StokHareket (19,000 rows):\n");
  for (const char* name : {"DataStok-noindex.Mdb", "DataStok.Mdb"}) {
    fs::path copy = folder / name;
    // Working on a fresh copy leaves the sample untouched and makes each run start from the same
    // rows.
    fs::copy_file(fs::path(PELVORA_SHARED_DIR) / "jet4/samples/shop" / name, copy,
                  fs::copy_options::overwrite_existing);
    // The copy takes over the sample's permissions, so a read-only sample would otherwise give a
    // file that cannot be written.
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    auto db = jet::Database::Open(copy.string());
    if (!db.ok()) return Fail(db.status().ToString());
    // Copying and opening are done by now, and the check comes after the rate is taken, so only
    // the inserts are timed.
    auto start = Clock::now();
    if (!JetInsert(**db, 0, rows, 1)) return false;
    double rate = PerSecond(rows, Clock::now() - start);
    // The outcome is only printed, and just its first problem; it does not change the return
    // value.
    auto problems = jet::CheckDatabase(copy.string());
    std::printf("  %-22s %8.1f rows/s  (%d rows; check: %s)\n", name, rate, rows,
                !problems.ok()      ? problems.status().ToString().c_str()
                : problems->empty() ? "no problems"
                                    : problems->front().c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "pelvora-bench";
  int single = argc > 2 ? std::atoi(argv[2]) : 200;
  // Deletes the whole folder with everything in it, so FOLDER must not hold anything worth
  // keeping. A clean start is needed because Database::Create refuses an existing path and the
  // CREATE TABLE would fail on an old SQLite file.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string jetPath = (folder / "DataStok.Mdb").string();
  const std::string sqlitePath = (folder / "DataStok.sqlite").string();

  auto db = jet::Database::Create(jetPath, {Movements()});
  if (!db.ok()) return Fail(db.status().ToString()), 1;
  Sqlite lite;
  if (!lite.Open(sqlitePath)) return 1;

  auto start = Clock::now();
  if (!JetInsert(**db, 0, single, 1)) return 1;
  double jetRate = PerSecond(single, Clock::now() - start);
  start = Clock::now();
  if (!lite.Insert(0, single, 1)) return 1;
  double sqliteRate = PerSecond(single, Clock::now() - start);

  std::printf("durable single-row inserts, each its own transaction, in %s:\n", folder.c_str());
  std::printf("  pelvora jet engine  %8.1f rows/s  (%d rows)\n", jetRate, single);
  std::printf("  sqlite (DELETE, FULL) %6.1f rows/s  (%d rows)\n", sqliteRate, single);

  // Continues numbering at `single`, so both files end with rows 0 to 99,999 once each: with the
  // default 200, this adds 99,800.
  if (!JetInsert(**db, single, kMovementRows, kBatch) ||
      !lite.Insert(single, kMovementRows, kBatch))
    return 1;
  std::printf("file sizes after %d movement rows (%d rows per transaction after the first %d):\n",
              kMovementRows, kBatch, single);
  std::printf("  DataStok.Mdb     %10ju bytes\n", uintmax_t(fs::file_size(jetPath)));
  std::printf("  DataStok.sqlite  %10ju bytes\n", uintmax_t(fs::file_size(sqlitePath)));
  auto problems = jet::CheckDatabase(jetPath);
  std::printf("  check of DataStok.Mdb: %s\n", !problems.ok() ? problems.status().ToString().c_str()
                                               : problems->empty() ? "no problems"
                                                                   : problems->front().c_str());
  // Has to come last: its second copy is also named DataStok.Mdb and replaces the file measured
  // and checked above.
  return ShopFiles(folder, single) ? 0 : 1;
}
