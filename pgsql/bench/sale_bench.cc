// A sale on the database server beside the same sale on an .mdb file, in one run: one
// movement added and one item's totals moved, in one durable transaction. On the server the
// sale is pgsql::SaveSale (local Unix socket, synchronous_commit on); on the file it is what
// the store's TransactionScope commits through the engine (the item read under the lock,
// the movement inserted, the item written). Both hold the same shop (the file's rows are
// migrated to the server first, outside the measure). Prints per backend the median, 95th
// percentile and worst wall time of a sale:
//   pgsql_sale_bench SHOP/DataStok.Mdb WORK_FOLDER CONNINFO [SALES]
// bench/sale_bench.sh starts a server with its syncs on and runs it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "jet/database.h"
#include "pgsql/migrate.h"
#include "pgsql/program_tables.h"
#include "pgsql/sale.h"
#include "pgsql/table_rows.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kItemsUsed = 64;  // sales go round these items, spread over the table

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "pgsql_sale_bench: %s\n", message.c_str());
  std::exit(2);
}

template <class T>
T Must(jet::Result<T> result) {
  if (!result.ok()) Fail(result.status().message());
  return std::move(*result);
}

void Must(const jet::Status& status) {
  if (!status.ok()) Fail(status.message());
}

std::vector<jet::Value> Movement(int n, const std::string& code) {
  return {std::string("PERAKENDE SATIŞ"),
          std::string("ÜRÜN ") + code,
          1.0,
          12.5,
          10.0,
          12.5,
          jet::DateTime{45000 + n / 1000.0},
          int64_t(1),
          code};
}

void Report(const char* name, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-10s sales=%zu median_ms=%.3f p95_ms=%.3f worst_ms=%.3f\n", name, ms.size(),
              ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: pgsql_sale_bench SHOP/DataStok.Mdb WORK_FOLDER CONNINFO [SALES]");
  const int sales = argc > 4 ? std::atoi(argv[4]) : 300;
  const std::string file = std::string(argv[2]) + "/DataStok.Mdb";
  std::filesystem::copy_file(argv[1], file, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  Must(pgsql::MigrateIntoServer(file, argv[3]));

  auto server = Must(pgsql::Connection::Open(argv[3]));
  const auto serverItems = Must(pgsql::ReadTable(*server, *pgsql::FindProgramTable("DataStok")));
  auto db = Must(jet::Database::Open(file));
  const auto fileItems = Must(db->Read("DataStok"));
  const size_t items = fileItems->rows.size();

  std::vector<double> onServer, onFile;
  for (int n = 0; n < sales; ++n) {
    const size_t i = size_t(n % kItemsUsed) * (items / kItemsUsed);
    const std::string code = std::get<std::string>(fileItems->rows[i][0]);

    auto start = Clock::now();
    pgsql::SaleLine line;
    line.saveId = pgsql::NewSaveId();
    line.movement = Movement(n, code);
    line.item = serverItems.snapshot.ids[i];
    line.quantity = 1;
    line.cost = 10.0;
    line.price = 12.5;
    const pgsql::SaveResult saved = pgsql::SaveSale(*server, line);
    if (saved.outcome != pgsql::SaveOutcome::kSaved) Fail(saved.message);
    onServer.push_back(Since(start));

    start = Clock::now();
    auto tx = Must(db->Begin());
    std::vector<jet::Value> item = Must(tx->ReadRow("DataStok", fileItems->ids[i]));
    Must(tx->Insert("StokHareket", Movement(n, code)).status());
    auto add = [](jet::Value& v, double amount) {
      v = (jet::IsNull(v) ? 0.0 : std::get<double>(v)) + amount;
    };
    add(item[6], 1);   // SatisMiktar
    add(item[4], -1);  // Adet
    item[2] = 10.0;
    item[3] = 12.5;
    Must(tx->Update("DataStok", fileItems->ids[i], item));
    Must(tx->Commit());
    onFile.push_back(Since(start));
  }
  Report("postgresql", onServer);
  Report("mdb", onFile);
  return 0;
}
