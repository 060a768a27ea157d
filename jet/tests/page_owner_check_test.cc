// pelvora-mdb check on who owns each page: damaged copies of an Access-made file with two
// indexed tables (indexTestV2000), each with one bit of a usage map turned, give a problem
// naming the page and its two owners, or naming it owned by nothing.
#include <gtest/gtest.h>

#include "format/byte_reader.h"
#include "table/catalog.h"
#include "page/data_page_reader.h"
#include "io/file_page_source.h"
#include "format/format.h"
#include "jet/check.h"
#include "sample_copy.h"
#include "page/table_def_reader.h"
#include "page/usage_map_reader.h"

namespace jet {
namespace {

using testing::SampleCopy;

constexpr char kSample[] = "indexTestV2000.mdb";
constexpr uint32_t kGlobalMap = fmt::kGlobalUsageMapPage << 8;

// What the test needs of the sample: its two first user tables and their first data pages.
struct Layout {
  TableDef first;
  TableDef second;
  uint32_t firstDataPage = 0;
};

// Where a page's bit lies in the file: an inline map's bitmap byte and the bit in it.
struct MapBit {
  size_t offset = 0;
  uint8_t mask = 0;
};

class PageOwnerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    auto src = FilePageSource::Open(FileSystem::Default(), sound_.path());
    ASSERT_TRUE(src.ok());
    src_ = std::move(*src);
    auto catalog = ReadCatalog(*src_);
    ASSERT_TRUE(catalog.ok()) << catalog.status().ToString();
    std::vector<TableDef> user;
    for (const auto& t : *catalog) {
      if (t.system) continue;
      auto def = ReadTableDef(*src_, t.tdefPage, t.name);
      ASSERT_TRUE(def.ok()) << def.status().ToString();
      user.push_back(std::move(*def));
    }
    ASSERT_GE(user.size(), 2u);
    layout_.first = user[0];
    layout_.second = user[1];
    ASSERT_FALSE(layout_.first.realIndexes.empty());
    auto owned = ReadUsageMap(*src_, layout_.first.ownedMap);
    ASSERT_TRUE(owned.ok() && !owned->pages.empty());
    layout_.firstDataPage = owned->pages.front();
  }

  MapBit BitOf(uint32_t mapPointer, uint32_t page) {
    uint32_t host = fmt::PointerPage(mapPointer);
    Page bytes;
    EXPECT_TRUE(src_->ReadPage(host, bytes).ok());
    auto row = DataPageSlot(*src_, host, bytes, uint16_t(fmt::PointerRow(mapPointer)));
    EXPECT_TRUE(row.ok()) << row.status().ToString();
    if (!row.ok()) return {};
    EXPECT_EQ(row->bytes[fmt::kMapType], fmt::kMapInline);
    uint32_t start = ByteReader(row->bytes).U32(fmt::kMapStartPage);
    EXPECT_TRUE(page >= start && page - start < fmt::kInlineMapPages) << "outside the window";
    uint32_t bit = page - start;
    size_t inRow = size_t(row->bytes.data() - bytes.data()) + fmt::kMapInlineBitmap + bit / 8;
    return {size_t(host) * kPageSize + inRow, uint8_t(1u << (bit % 8))};
  }

  SampleCopy sound_{kSample};
  std::unique_ptr<FilePageSource> src_;
  Layout layout_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

bool Holds(const std::string& line, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const auto& part : parts) {
    size_t found = line.find(part, at);
    if (found == std::string::npos || (at == 0 && found != 0)) return false;
    at = found + part.size();
  }
  return true;
}

TEST_F(PageOwnerCheck, APageClaimedTwiceOrByNobodyIsNamed) {
  auto sound = CheckDatabase(sound_.path());
  ASSERT_TRUE(sound.ok()) << sound.status().ToString();
  EXPECT_TRUE(sound->empty()) << Joined(*sound);

  const Layout& l = layout_;
  const uint32_t data = l.firstDataPage;
  const uint32_t root = l.first.realIndexes[0].rootPage;
  const std::string page = "page " + std::to_string(data) + ": ";
  struct Damage {
    const char* name;
    uint32_t map;   // the usage map edited
    uint32_t page;  // whose bit turns
    bool set;       // set the bit, or clear it
    // One reported line starts with the first part and holds the others after it.
    std::vector<std::string> expected;
  };
  const Damage damages[] = {
      {"a data page claimed by two tables' maps",
       l.second.ownedMap,
       data,
       true,
       {page + "used by table " + l.first.name + " and by table " + l.second.name}},
      {"an index page also marked free",
       kGlobalMap,
       root,
       true,
       {"page " + std::to_string(root) + ": used by index ",
        " of table " + l.first.name + " but marked free in the global usage map"}},
      {"a data page its table's map no longer holds",
       l.first.ownedMap,
       data,
       false,
       {page + "owned by nothing"}},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    SampleCopy copy(kSample);
    MapBit bit = BitOf(d.map, d.page);
    std::vector<uint8_t> bytes = copy.Bytes();
    bool was = bytes[bit.offset] & bit.mask;
    ASSERT_NE(was, d.set) << "the sound file has the bit as the damage would leave it";
    bytes[bit.offset] ^= bit.mask;
    copy.Write(bytes);
    auto problems = CheckDatabase(copy.path());
    ASSERT_TRUE(problems.ok()) << problems.status().ToString();
    bool found = false;
    for (const auto& p : *problems) found = found || Holds(p, d.expected);
    EXPECT_TRUE(found) << "expected: " << Joined(d.expected) << "in:\n" << Joined(*problems);
  }
}

}  // namespace
}  // namespace jet
