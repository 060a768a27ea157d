// Times the doors a lazily opening store uses on a stock file of the program's own schema
// (jet/schemas/DataStok.json, with its StokKod index on the movements): RowCount of the
// movements, FindRows of one item code that has 200 movements, and, for scale, the scan the
// store would otherwise make to find them.
//   jet_lookup_benchmark [--benchmark_...] FOLDER [MOVEMENTS]
// The file FOLDER/DataStok-<MOVEMENTS>.Mdb is made on first use (default 100,000
// movements, MOVEMENTS / 200 codes taking turns, so each code's rows lie on as many pages as
// it has rows) and kept for later runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "jet/database.h"
#include "jet/schema_json.h"

namespace {

constexpr int kPerCode = 200;
constexpr int kBatch = 50000;
std::shared_ptr<jet::Database> shop;
int movements = 100000;

std::string Code(int n) { return "869" + std::to_string(1000000 + n); }

std::vector<jet::Value> Movement(int n, int codes) {
  const int item = n % codes;
  return {std::string("PERAKENDE SATIŞ"),
          "Çaykur Rize Turist Çay 500 g " + std::to_string(item),
          double(1 + n % 4),
          87.5,
          70.25,
          87.5 * (1 + n % 4),
          jet::DateTime{45292.0 + n / 300.0},
          int64_t(n % 2),
          Code(item)};
}

bool Fail(const std::string& what) {
  std::fprintf(stderr, "jet_lookup_benchmark: %s\n", what.c_str());
  return false;
}

bool MakeFile(const std::string& path) {
  std::ifstream in(std::string(PELVORA_SCHEMA_DIR) + "/DataStok.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto tables = jet::TablesFromSchemaJson(text);
  if (!tables.ok()) return Fail(tables.status().ToString());
  const std::string building = path + ".building";
  std::filesystem::remove(building);
  {
    auto db = jet::Database::Create(building, *tables);
    if (!db.ok()) return Fail(db.status().ToString());
    const int codes = movements / kPerCode;
    for (int n = 0; n < movements;) {
      auto tx = (*db)->Begin();
      if (!tx.ok()) return Fail(tx.status().ToString());
      for (int end = std::min(movements, n + kBatch); n < end; ++n) {
        auto id = (*tx)->Insert("StokHareket", Movement(n, codes));
        if (!id.ok()) return Fail(id.status().ToString());
      }
      if (jet::Status s = (*tx)->Commit(); !s.ok()) return Fail(s.ToString());
    }
  }
  std::filesystem::rename(building, path);
  return true;
}

void RowCount(benchmark::State& state) {
  for (auto _ : state) {
    auto count = shop->RowCount("StokHareket");
    if (!count.ok() || *count != uint32_t(movements)) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(count);
  }
}

void FindRowsOfOneCode(benchmark::State& state) {
  const std::string code = Code(movements / kPerCode / 2);
  for (auto _ : state) {
    auto found = shop->FindRows("StokHareket", "StokKod", code);
    if (!found.ok() || !found->has_value() || (*found)->size() != size_t(kPerCode)) {
      state.SkipWithError("wrong rows");
    }
    benchmark::DoNotOptimize(found);
  }
}

void ScanForOneCode(benchmark::State& state) {
  const jet::Value code = Code(movements / kPerCode / 2);
  for (auto _ : state) {
    size_t rows = 0;
    jet::Status s = shop->Scan("StokHareket", [&](jet::RowId, std::vector<jet::Value>& row) {
      rows += row[8] == code;
      return jet::Result<bool>(true);
    });
    if (!s.ok() || rows != size_t(kPerCode)) state.SkipWithError("wrong rows");
  }
}

BENCHMARK(RowCount);
BENCHMARK(FindRowsOfOneCode);
BENCHMARK(ScanForOneCode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) return Fail("usage: jet_lookup_benchmark FOLDER [MOVEMENTS]"), 2;
  if (argc > 2) movements = std::max(kPerCode, std::atoi(argv[2]) / kPerCode * kPerCode);
  std::filesystem::create_directories(argv[1]);
  const std::string path =
      (std::filesystem::path(argv[1]) / ("DataStok-" + std::to_string(movements) + ".Mdb"))
          .string();
  if (!std::filesystem::exists(path) && !MakeFile(path)) return 1;
  auto db = jet::Database::Open(path);
  if (!db.ok()) return Fail(db.status().ToString()), 1;
  shop = *db;
  std::printf("%s: %d movements, %d per code\n", path.c_str(), movements, kPerCode);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
