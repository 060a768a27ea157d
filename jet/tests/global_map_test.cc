// The global free-page map as other writers trust it. A file our engine grows past the
// first 512 pages keeps every page described, so Jackcess writing to it afterwards (even
// far past the described end) gives none of our pages away: check passes, Jackcess
// validates every index and all readers agree. Check reports every page in use that the
// map gives away, long-value and usage-map pages included; a file whose map stops short of
// its end is brought back in by the next write; and when page 1 has no room for a longer
// row the map becomes a reference map, which Jackcess then writes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "format/byte_writer.h"
#include "io/file_page_source.h"
#include "format/format.h"
#include "jet/check.h"
#include "jet/database.h"
#include "oracle.h"
#include "page/data_page_writer.h"
#include "sample_copy.h"
#include "page/table_def_reader.h"
#include "page/usage_map_reader.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

constexpr uint32_t kGlobalMap = fmt::kGlobalUsageMapPage << 8;

uint32_t PageCount(const std::string& path) {
  return uint32_t(std::filesystem::file_size(path) / kPageSize);
}

UsageMap GlobalMap(const std::string& path) {
  auto src = FilePageSource::Open(FileSystem::Default(), path);
  EXPECT_TRUE(src.ok());
  auto map = ReadUsageMap(**src, kGlobalMap);
  EXPECT_TRUE(map.ok()) << map.status().ToString();
  return map.ok() ? *map : UsageMap{};
}

std::vector<std::string> Problems(const std::string& path) {
  auto problems = CheckDatabase(path);
  EXPECT_TRUE(problems.ok()) << problems.status().ToString();
  return problems.ok() ? *problems : std::vector<std::string>{};
}

void ExpectSound(const std::string& path, const std::string& when) {
  for (const auto& p : Problems(path)) ADD_FAILURE() << when << ": " << p;
}

// Every page of the file lies inside the map, from page 0 on.
void ExpectWholeFileDescribed(const std::string& path) {
  UsageMap map = GlobalMap(path);
  for (uint32_t page = 0; page < PageCount(path); ++page) {
    ASSERT_TRUE(map.Describes(page)) << "page " << page << " of " << PageCount(path);
  }
}

// Edits page `number` of the file in place.
template <class Edit>
void EditPage(const std::string& path, uint32_t number, Edit edit) {
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  Page page;
  std::copy_n(bytes.begin() + int64_t(number) * kPageSize, kPageSize, page.begin());
  edit(page);
  std::fseek(f, long(number) * long(kPageSize), SEEK_SET);
  ASSERT_EQ(std::fwrite(page.data(), 1, page.size(), f), page.size());
  std::fclose(f);
}

// Inserts rows made by `row`, 50 at a time, until the file has more than `pages` pages.
void GrowPast(Database& db, const std::string& table, uint32_t pages,
              const std::function<std::vector<Value>(int)>& row) {
  int n = 0;
  do {
    auto tx = MustBegin(db);
    ASSERT_NE(tx, nullptr);
    for (int k = 0; k < 50; ++k, ++n) {
      auto id = tx->Insert(table, row(n));
      ASSERT_TRUE(id.ok()) << id.status().ToString();
    }
    ASSERT_TRUE(tx->Commit().ok());
  } while (PageCount(db.path()) <= pages);
}

// `count` copies of the table's longest row, inserted by Jackcess.
void JackcessInserts(Database& db, const std::string& table, int count) {
  std::vector<std::string> rows = OurRows(db, table);
  ASSERT_FALSE(rows.empty());
  auto longest = std::max_element(rows.begin(), rows.end(),
                                  [](const auto& a, const auto& b) { return a.size() < b.size(); });
  std::string lines;
  for (int i = 0; i < count; ++i)
    lines += "{\"insert\":\"" + table + "\",\"row\":" + *longest + "}\n";
  OracleRun applied = JackcessApply(db.path(), lines);
  ASSERT_EQ(applied.exitCode, 0) << applied.output;
}

void ExpectReadersAgree(Database& db, const std::vector<std::string>& tables) {
  OracleRun validated = JackcessCheck(db.path());
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  for (const std::string& table : tables) {
    EXPECT_EQ(ReadersDifference(db, table), "");
  }
}

bool OraclesOrSkip() {
  std::string why;
  if (!OraclesAvailable(&why) || !JackcessAvailable(&why)) {
    std::cerr << "without the independent readers: " << why << "\n";
    return false;
  }
  return true;
}

TableSchema IndexedMovements() {
  TableSchema t = MovementTable();
  t.indexes.push_back(Index{"StokKod", false, false, false, {{"StokKod", false}}});
  return t;
}

// A new file grows past 512 pages with long values, index and data pages; Jackcess then
// adds far more than the map describes ahead, and we write once more after it.
TEST(GlobalUsageMapTest, ANewFileGrownPastTheFirstWindowSurvivesAnotherWriter) {
  if (!OraclesOrSkip()) GTEST_SKIP();
  TempDir dir;
  const std::string path = dir.File("Buyuk.mdb");
  auto db = Database::Create(path, {EveryTypeTable(), IndexedMovements()});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  GrowPast(**db, "Her Tür", 600, EveryTypeRow);
  GrowPast(**db, "StokHareket", 640, MovementRow);
  ExpectSound(path, "after our writes");
  ExpectWholeFileDescribed(path);

  const uint32_t before = PageCount(path);
  JackcessInserts(**db, "Her Tür", 60);  // hundreds of long-value pages
  JackcessInserts(**db, "StokHareket", 300);
  ASSERT_GT(PageCount(path), before + 256);
  EXPECT_GT(GlobalMap(path).windowStart, 0u) << "Jackcess wrote past the described end";
  ExpectSound(path, "after Jackcess wrote");
  ExpectReadersAgree(**db, {"Her Tür", "StokHareket"});

  GrowPast(**db, "StokHareket", PageCount(path) + 5, MovementRow);
  ExpectSound(path, "after our next write");
  ExpectWholeFileDescribed(path);
  ExpectReadersAgree(**db, {"Her Tür", "StokHareket"});
}

// A file Jackcess made, whose map window it moved on to [512, 1024): our writes past its end
// describe the whole file again, and Jackcess's next writes keep it sound.
TEST(GlobalUsageMapTest, AJackcessFileWhoseWindowMovedOnIsDescribedWholeAgain) {
  if (!OraclesOrSkip()) GTEST_SKIP();
  SampleCopy copy("shop/DataStok-noindex.Mdb");
  ASSERT_EQ(GlobalMap(copy.path()).windowStart, 512u);
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  GrowPast(**db, "StokHareket", 1030, MovementRow);
  ExpectSound(copy.path(), "after our writes");
  ExpectWholeFileDescribed(copy.path());
  JackcessInserts(**db, "StokHareket", 400);
  ExpectSound(copy.path(), "after Jackcess wrote");
  ExpectReadersAgree(**db, {"StokHareket"});
}

// A map cut back to its first 512 pages, as earlier versions of this engine left files past
// that size: check names the live pages past it, and the next write takes them back in.
TEST(GlobalUsageMapTest, PagesPastAShortMapAreReportedAndTakenBackByTheNextWrite) {
  TempDir dir;
  const std::string path = dir.File("Kisa.mdb");
  auto db = Database::Create(path, {EveryTypeTable(), IndexedMovements()});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  GrowPast(**db, "Her Tür", 560, EveryTypeRow);
  EditPage(path, fmt::kGlobalUsageMapPage, [](Page& page) {
    std::vector<uint8_t> row(fmt::kMapInlineBitmap + 64, 0);  // pages 0-511, all in use
    ASSERT_TRUE(DataPageWriter(page).Replace(0, row, 0));
  });
  std::string all;
  for (const auto& p : Problems(path)) all += p + "\n";
  EXPECT_NE(all.find("page 512: used by"), std::string::npos) << all;
  EXPECT_NE(all.find("outside the global usage map, which other writers take as free"),
            std::string::npos)
      << all;

  GrowPast(**db, "StokHareket", PageCount(path), MovementRow);
  ExpectSound(path, "after the next write");
  ExpectWholeFileDescribed(path);
}

// Page 1 too full for a longer row: the map becomes a reference map covering the file.
TEST(GlobalUsageMapTest, WithNoRoomOnItsPageTheMapBecomesAReferenceMap) {
  TempDir dir;
  const std::string path = dir.File("Dolu.mdb");
  auto db = Database::Create(path, {EveryTypeTable(), IndexedMovements()});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  EditPage(path, fmt::kGlobalUsageMapPage, [](Page& page) {
    DataPageWriter editor(page);
    editor.Add(std::vector<uint8_t>(editor.FreeSpace() - 12, 0), 0);  // leaves 10 bytes
  });
  GrowPast(**db, "Her Tür", 600, EveryTypeRow);
  GrowPast(**db, "StokHareket", 0, MovementRow);
  EXPECT_TRUE(GlobalMap(path).reference);
  ExpectSound(path, "after our writes");
  ExpectWholeFileDescribed(path);
  if (!OraclesOrSkip()) GTEST_SKIP();
  JackcessInserts(**db, "Her Tür", 20);
  JackcessInserts(**db, "StokHareket", 50);
  ExpectSound(path, "after Jackcess wrote");
  ExpectWholeFileDescribed(path);
  ExpectReadersAgree(**db, {"Her Tür", "StokHareket"});
}

// Pages in use that the map marks free are reported, whatever uses them.
struct GivenAway {
  const char* name;
  const char* sample;
  std::function<uint32_t(const std::string& path)> page;  // a page in use
  const char* owner;                                      // part of the problem line
};

uint32_t LastLongValuePage(const std::string& path) {
  auto src = FilePageSource::Open(FileSystem::Default(), path);
  uint32_t last = 0;
  Page page;
  for (uint32_t n = 0; n < (*src)->PageCount(); ++n) {
    EXPECT_TRUE((*src)->ReadPage(n, page).ok());
    if (page[0] == fmt::kPageData && Get32(&page[fmt::kDataOwner]) == fmt::kLvalOwner) last = n;
  }
  return last;
}

void PrintTo(const GivenAway& g, std::ostream* os) { *os << g.name; }

class GivenAwayPage : public ::testing::TestWithParam<GivenAway> {};

TEST_P(GivenAwayPage, CheckReportsIt) {
  SampleCopy copy(GetParam().sample);
  ExpectSound(copy.path(), "the sample as it is");
  const uint32_t page = GetParam().page(copy.path());
  EditPage(copy.path(), fmt::kGlobalUsageMapPage, [&](Page& host) {
    std::span<uint8_t> row = DataPageWriter(host).Row(0);
    ASSERT_EQ(row[0], fmt::kMapInline);
    row[fmt::kMapInlineBitmap + page / 8] |= uint8_t(1u << (page % 8));
  });
  std::string all;
  for (const auto& p : Problems(copy.path())) all += p + "\n";
  const std::string line = "page " + std::to_string(page) + ": used by ";
  const size_t at = all.find(line);
  ASSERT_NE(at, std::string::npos) << all;
  EXPECT_NE(all.substr(at, all.find('\n', at) - at).find(GetParam().owner), std::string::npos)
      << all;
  EXPECT_NE(all.find("but marked free in the global usage map"), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, GivenAwayPage,
    ::testing::Values(GivenAway{"long_value_page", "testV2000.mdb", LastLongValuePage,
                                "long value"},
                      GivenAway{"usage_map_row_page", "shop/DataCari.Mdb",
                                [](const std::string& path) {
                                  auto src = FilePageSource::Open(FileSystem::Default(), path);
                                  auto def = ReadTableDef(**src, 2, "MSysObjects");
                                  return fmt::PointerPage(def->ownedMap);
                                },
                                "the usage map of"},
                      GivenAway{"database_header", "delTestV2000.mdb",
                                [](const std::string&) { return 0u; }, "the database header"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jet::testing
