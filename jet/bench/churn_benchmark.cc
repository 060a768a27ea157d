// A year's churn of a shop's movement table, on a file given: movements inserted (a
// thousand per transaction), movements deleted and movements edited with longer texts,
// spread over the table; prints the file's size after each step as one JSON object, with
// the seconds each step took.
//   jet_churn_benchmark FILE [INSERTS DELETES EDITS]   (default 100000 30000 30000)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "jet/database.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kBatch = 1000;
const char* const kTable = "StokHareket";

std::vector<jet::Value> NewMovement(size_t n) {
  return {std::string("PERAKENDE SATIŞ"),
          "Çaykur Rize Turist Çay 500 g " + std::to_string(n % 300),
          double(1 + n % 4),
          87.5,
          70.25,
          87.5 * double(1 + n % 4),
          jet::DateTime{46023.0 + double(n) / 300.0},
          int64_t(n % 2),
          "869" + std::to_string(1000000 + n % 300)};
}

// The texts a shopkeeper writes out in full later: the account and the item described.
void Lengthen(std::vector<jet::Value>& row, size_t n) {
  std::get<std::string>(row[0]) += " — merkez şube, kasa " + std::to_string(n % 7);
  std::get<std::string>(row[1]) += " (kampanyalı, raf " + std::to_string(n % 40) + " ön yüz)";
}

void Fail(const jet::Status& s, const char* step) {
  std::fprintf(stderr, "%s: %s\n", step, s.ToString().c_str());
  std::exit(2);
}

// Runs `change(tx, i)` for i in [0, count), committing every kBatch changes.
template <class Change>
double Batched(jet::Database& db, size_t count, const char* step, Change change) {
  auto start = Clock::now();
  for (size_t done = 0; done < count;) {
    auto tx = db.Begin();
    if (!tx.ok()) Fail(tx.status(), step);
    for (size_t k = 0; k < kBatch && done < count; ++k, ++done) {
      jet::Status s = change(**tx, done);
      if (!s.ok()) Fail(s, step);
    }
    jet::Status s = (*tx)->Commit();
    if (!s.ok()) Fail(s, step);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: jet_churn_benchmark FILE [INSERTS DELETES EDITS]\n");
    return 2;
  }
  const std::string path = argv[1];
  size_t inserts = 100000, deletes = 30000, edits = 30000;
  if (argc == 5) {
    inserts = std::stoul(argv[2]);
    deletes = std::stoul(argv[3]);
    edits = std::stoul(argv[4]);
  }
  auto db = jet::Database::Open(path);
  if (!db.ok()) Fail(db.status(), "open");
  auto size = [&] { return uintmax_t(std::filesystem::file_size(path)); };
  const uintmax_t before = size();

  double inserted = Batched(**db, inserts, "insert", [&](jet::Transaction& tx, size_t i) {
    return tx.Insert(kTable, NewMovement(i)).status();
  });
  const uintmax_t afterInserts = size();

  // The rows to delete and to edit, spread evenly over the table, none picked twice.
  std::vector<jet::RowId> ids;
  jet::Status scanned = (*db)->Scan(kTable, [&](jet::RowId id, std::vector<jet::Value>&) {
    ids.push_back(id);
    return jet::Result<bool>(true);
  });
  if (!scanned.ok()) Fail(scanned, "scan");
  if (deletes + edits > ids.size()) Fail(jet::Status::InvalidArgument("too few rows"), "scan");
  const size_t stride = ids.size() / (deletes + edits);
  double deleted = Batched(**db, deletes, "delete", [&](jet::Transaction& tx, size_t i) {
    return tx.Delete(kTable, ids[i * stride]);
  });
  double edited = Batched(**db, edits, "edit", [&](jet::Transaction& tx, size_t i) {
    jet::RowId id = ids[(deletes + i) * stride];
    auto row = tx.ReadRow(kTable, id);
    if (!row.ok()) return row.status();
    Lengthen(*row, i);
    return tx.Update(kTable, id, *row);
  });
  std::printf(
      "{\"before\": %ju, \"afterInserts\": %ju, \"afterChurn\": %ju, \"insertSeconds\": %.1f, "
      "\"deleteSeconds\": %.1f, \"editSeconds\": %.1f}\n",
      before, afterInserts, size(), inserted, deleted, edited);
  return 0;
}
