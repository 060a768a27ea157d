// Damaged copies of real files: the reader refuses each with a clear error naming the
// file (and the page where there is one), and check reports it; nothing crashes, hangs
// or reads outside its buffers. A seeded sweep of random byte damage ends the file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "format/byte_writer.h"
#include "table/catalog.h"
#include "io/file_page_source.h"
#include "format/format.h"
#include "jet/check.h"
#include "jet/database.h"
#include "sample_copy.h"
#include "page/table_def_reader.h"
#include "test_names.h"
#include "page/usage_map_reader.h"

namespace jet {
namespace {

using testing::SampleCopy;

// Where a table's pieces are in a file: its TDEF page and its first data page.
struct TablePlace {
  // Stays 0 when no catalog entry carries the name; the match in Locate is exact, letter case
  // included.
  uint32_t tdef = 0;
  // Stays 0 when the table owns no pages. The damages multiply it by the page size to reach the
  // page's first byte in the file.
  uint32_t firstDataPage = 0;
};

// Has to run on the intact copy, because it goes through the same readers the damage is meant to
// stop. The catalog gives the definition page, the definition gives the owned-pages map, and the
// first page in that map is taken as the data page.
TablePlace Locate(const std::string& path, const std::string& table) {
  auto src = FilePageSource::Open(FileSystem::Default(), path);
  EXPECT_TRUE(src.ok());
  auto catalog = ReadCatalog(**src);
  EXPECT_TRUE(catalog.ok());
  TablePlace place;
  for (const auto& t : *catalog) {
    if (t.name == table) place.tdef = t.tdefPage;
  }
  auto def = ReadTableDef(**src, place.tdef, table);
  EXPECT_TRUE(def.ok());
  auto owned = ReadUsageMap(**src, def->ownedMap);
  EXPECT_TRUE(owned.ok());
  if (owned.ok() && !owned->pages.empty()) place.firstDataPage = owned->pages.front();
  return place;
}

constexpr size_t kPage = fmt::kPageSize;

// One way to spoil a sample. The test locates the table first and then calls apply, so apply can
// rely on both page numbers even where it cuts or overwrites the whole file.
struct Damage {
  const char* name;
  const char* sample;
  const char* table;
  std::function<void(const SampleCopy&, const TablePlace&)> apply;
  // Matched as a substring, so the wording around it may change but this part may not.
  const char* error;  // part of the reader's message (and of a check line)
  bool headerDamage;  // the file is refused at open, and by check as a whole
};

const Damage kDamages[] = {
    {"truncated inside the table", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace& t) { f.Truncate(t.firstDataPage * kPage); },
     "past the end of the file", false},
    {"truncated mid-page", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace& t) { f.Truncate(f.Bytes().size() - 100); },
     "not a whole number of pages", false},
    {"cut to a few bytes", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace&) { f.Truncate(100); }, "not an Access database",
     true},
    {"not a database", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace&) { f.Write(std::vector<uint8_t>(3 * kPage, 'x')); },
     "not an Access database", true},
    {"Access 97 file", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace&) { f.Poke(fmt::kVersion, {fmt::kVersionJet3}); },
     "Access 97", true},
    {"Access 2007 file", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace&) { f.Poke(fmt::kVersion, {0x02}); }, "Access 2007",
     true},
    {"encrypted pages", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace&) {
       // Flipping one bit of the stored byte guarantees a different value whatever the sample
       // holds; writing a fixed byte might change nothing.
       f.Poke(fmt::kEncodingKey, {uint8_t(f.Bytes()[fmt::kEncodingKey] ^ 0x01)});
     },
     "encrypted", true},
    {"wrong page type", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace& t) {
       // An index leaf is a real page type, so the refusal must come from comparing it with the
       // type expected here. Its number is the 4 in the message.
       f.Poke(t.firstDataPage * kPage + fmt::kPageType, {fmt::kPageIndexLeaf});
     },
     "expected a data page, found page type 4", false},
    {"row offset past the page end", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace& t) {
       // The entry is stored low byte first, so these bytes read as 0x1F00, an offset of 7936.
       // Slot 0 is used because any page with a row has it.
       f.Poke(t.firstDataPage * kPage + fmt::SlotEntry(0), {0x00, 0x1F});
     },
     "outside its place on the page", false},
    {"looping definition pages", "testV2000.mdb", "Table2",
     [](const SampleCopy& f, const TablePlace& t) {
       // The page names itself as its successor, the shortest possible loop. A reader that
       // followed the links without remembering where it had been would never finish.
       f.PokeU32(t.tdef * kPage + fmt::kTdefNextPage, t.tdef);
     },
     "table definition pages form a loop", false},
    {"oversized definition length", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace& t) {
       // 0x7FFFFFFF is 2147483647, the largest signed 32-bit value. The definition fills a single
       // page, so the length has to be refused against the pages really there, before it sizes a
       // buffer.
       f.PokeU32(t.tdef * kPage + fmt::kTdefLength, 0x7FFFFFFF);
     },
     "exceeds its 1 page(s)", false},
    {"oversized column count", "overflowTestV2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace& t) {
       // Two 0xFF bytes make 65535, the largest 16-bit count, in either byte order.
       f.Poke(t.tdef * kPage + fmt::kTdefColumnCount, {0xFF, 0xFF});
     },
     "65535 columns do not fit", false},
    {"oversized memo length", "DateTestDatabase.mdb", "DateTest",
     [](const SampleCopy& f, const TablePlace&) {
       // The search begins at the value's length field, so the position found is also the position
       // to overwrite.
       size_t at = f.Find({0x07, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFE, 'H', 'e'});
       // The top two bits are not part of the length: 0xBFFFFFFF without them is 0x3FFFFFFF, the
       // 1073741823 of the message. They keep the setting the old top byte 0x80 had, so only the
       // length changes.
       f.PokeU32(at, 0xBFFFFFFF);
     },
     "long value length 1073741823 exceeds the file", false},
    {"looping long-value chain", "testAccess2_2000.mdb", "Table1",
     [](const SampleCopy& f, const TablePlace&) {
       // The 121036-byte OLE value is a chain; make its first piece point at itself.
       size_t header = f.Find({0xCC, 0xD8, 0x01, 0x00});
       auto bytes = f.Bytes();
       // The pointer packs a page number and a row number. The page gives the byte offset of the
       // page, the row picks the slot entry there, and the masked entry gives the piece's start
       // within the page.
       uint32_t pointer = Get32(&bytes[header + fmt::kLvalPointer]);
       size_t page = fmt::PointerPage(pointer) * kPage;
       size_t start =
           Get16(&bytes[page + fmt::SlotEntry(fmt::PointerRow(pointer))]) & fmt::kSlotOffsetMask;
       // Writing the pointer that led to this piece into its own next field makes the chain return
       // to it for ever.
       f.PokeU32(page + start + fmt::kLvalPieceNext, pointer);
     },
     "long value chain loops", false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Damage.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, ReaderRefusesAndCheckReports) {
  const Damage& d = GetParam();
  SampleCopy file(d.sample);
  TablePlace place = Locate(file.path(), d.table);
  d.apply(file, place);

  // Damage may be met at open or only when the table is read; status takes whichever error came,
  // so the checks below serve both.
  auto db = Database::Open(file.path());
  Status status = db.ok() ? (*db)->Read(d.table).status() : db.status();
  auto problems = CheckDatabase(file.path());
  // With a damaged header there is no page to name, so only the error text and the file's path are
  // required, and check fails as a call instead of returning a list.
  if (d.headerDamage) {
    EXPECT_FALSE(db.ok());
    EXPECT_NE(db.status().message().find(d.error), std::string::npos) << db.status().message();
    EXPECT_NE(db.status().message().find(file.path()), std::string::npos) << "names the file";
    EXPECT_FALSE(problems.ok()) << "check cannot read such a file at all";
    return;
  }
  ASSERT_TRUE(problems.ok()) << problems.status().ToString();
  std::string all;
  // Joining the lines lets the error be found in whichever problem mentions it, whatever else the
  // same damage caused.
  for (const auto& p : *problems) all += p + "\n";
  EXPECT_NE(all.find(d.error), std::string::npos) << all;
  EXPECT_NE(all.find("page "), std::string::npos) << all;
  if (std::string(d.name) == "truncated mid-page") return;  // the rows may all be intact
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.code(), Code::kCorruption);
  EXPECT_NE(status.message().find(d.error), std::string::npos) << status.message();
  EXPECT_NE(status.message().find(file.path() + ", page "), std::string::npos) << status.message();
}

// Test names may not contain spaces, so the readable case name is converted first.
INSTANTIATE_TEST_SUITE_P(Table, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return testing::TestCaseName(info.param.name); });

// Random damage to every part of a file: whatever the reader says, it says it cleanly.
TEST(DamagedFileSweep, RandomByteDamageNeverCrashes) {
  SampleCopy original("testAccess2_2000.mdb");
  // Each round starts again from these bytes, so damage never builds up and a failing round
  // depends on its own flips alone.
  const auto clean = original.Bytes();
  // The seed is fixed and the standard defines this generator's sequence, so every run damages the
  // same bytes.
  std::mt19937 rng(20240601);
  for (int round = 0; round < 150; ++round) {
    auto bytes = clean;
    // Gives 1 to 16 flips: a draw of 37 leaves 5, so 6 flips.
    int flips = 1 + int(rng() % 16);
    for (int i = 0; i < flips; ++i) {
      // Favour the structural pages at the front, where most decisions are made.
      size_t limit = rng() % 2 ? 16 * kPage : bytes.size();
      // A position may be drawn twice, or receive the value it already had, so fewer bytes than
      // flips may really change.
      bytes[rng() % limit] = uint8_t(rng());
    }
    original.Write(bytes);
    auto db = Database::Open(original.path() + "");
    if (db.ok()) {
      auto names = (*db)->TableNames();
      if (names.ok()) {
        // Success and refusal are both accepted, so the results are dropped; the round fails only
        // by crashing or hanging.
        for (const auto& n : *names) (void)(*db)->Read(n);
      }
    }
    (void)CheckDatabase(original.path());
  }
}

}  // namespace
}  // namespace jet
