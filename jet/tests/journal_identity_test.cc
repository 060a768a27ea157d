// A journal is played back only over the file it was made for. A journal left by a save cut
// short that meets another file (a copy put back from a backup, another shop's file put in
// its place) is set aside under a dated name, never applied, and the open or save that met
// it says so once; the file stays byte for byte as it was. Two names of one file (a
// symbolic link and its target) share one journal, one lock and one handle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "jet/check.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "jet/memory_file_system.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

const std::string kPath = "/shop/DataStok.Mdb";
const std::string kJournal = kPath + "-journal";

size_t Movements(FileSystem* fs, const std::string& path) {
  auto db = Database::Open(path, fs);
  EXPECT_TRUE(db.ok()) << db.status().ToString();
  if (!db.ok()) return 0;
  auto rows = (*db)->Read("StokHareket");
  EXPECT_TRUE(rows.ok()) << rows.status().ToString();
  return rows.ok() ? (*rows)->rows.size() : 0;
}

void Save(FileSystem* fs, const std::string& path, int first, int count) {
  auto db = Database::Open(path, fs);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto tx = MustBegin(**db);
  for (int n = first; n < first + count; ++n) {
    ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(n)).ok());
  }
  ASSERT_TRUE(tx->Commit().ok());
}

// The journal's new name, which the message ends with: "<journal>.<local date and time>".
std::string KeptAs(const Status& s) {
  EXPECT_EQ(s.code(), Code::kForeignJournal) << s.ToString();
  const std::string kept = s.message().substr(s.message().rfind(' ') + 1);
  EXPECT_TRUE(std::regex_match(kept, std::regex(kJournal + R"(\.\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d)")))
      << s.message();
  return kept;
}

class JournalIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Database::Create(kPath, {StockTable(), MovementTable()}, &memory_).ok());
    Save(&memory_, kPath, 0, 30);
    backup_ = memory_.Contents(kPath);  // a backup taken now ...
    Save(&memory_, kPath, 30, 300);     // ... and the shop's work since
    ASSERT_TRUE(LeaveInterruptedSave(memory_, kPath));
    leftFile_ = memory_.Contents(kPath);
    journal_ = memory_.Contents(kJournal);
  }

  MemoryFileSystem memory_;
  std::vector<uint8_t> backup_, leftFile_, journal_;
};

TEST_F(JournalIdentityTest, AJournalThatMeetsAnotherFileIsSetAsideNeverApplied) {
  MemoryFileSystem elsewhere;  // another shop's file, of the same tables and about as long
  ASSERT_TRUE(Database::Create(kPath, {StockTable(), MovementTable()}, &elsewhere).ok());
  Save(&elsewhere, kPath, 500, 330);
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    size_t movements;
  } cases[] = {
      {"the copy from the backup put back", backup_, 30},
      {"another shop's file put in its place", elsewhere.Contents(kPath), 330},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    memory_.SetContents(kPath, c.file);
    memory_.SetContents(kJournal, journal_);
    std::string kept;
    {
      auto refused = Database::Open(kPath, &memory_);
      ASSERT_FALSE(refused.ok());
      kept = KeptAs(refused.status());
    }
    EXPECT_EQ(memory_.Contents(kPath), c.file) << "the journal's pages were written over it";
    EXPECT_FALSE(memory_.Exists(kJournal));
    EXPECT_EQ(memory_.Contents(kept), journal_);

    EXPECT_EQ(Movements(&memory_, kPath), c.movements);  // said once; then read as it stands
    auto problems = CheckDatabase(kPath, &memory_);
    ASSERT_TRUE(problems.ok()) << problems.status().ToString();
    EXPECT_TRUE(problems->empty()) << problems->front();
    EXPECT_EQ(memory_.Contents(kPath), c.file);
    ASSERT_TRUE(memory_.Remove(kept).ok());
  }

  // The file it was made for, as the save left it, still gets it played back.
  memory_.SetContents(kPath, leftFile_);
  memory_.SetContents(kJournal, journal_);
  EXPECT_EQ(Movements(&memory_, kPath), 330u);
  EXPECT_FALSE(memory_.Exists(kJournal));
}

// A handle already open when the backup is put back: its next save meets the journal,
// sets it aside and changes nothing; the save after that goes to the file as it stands.
TEST_F(JournalIdentityTest, ASaveThatMeetsAnotherFilesJournalChangesNothing) {
  ASSERT_TRUE(memory_.Remove(kJournal).ok());
  memory_.SetContents(kPath, backup_);
  auto db = Database::Open(kPath, &memory_);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  memory_.SetContents(kJournal, journal_);
  {
    auto tx = MustBegin(**db);
    auto refused = tx->Insert("StokHareket", MovementRow(900));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(memory_.Contents(KeptAs(refused.status())), journal_);
  }
  EXPECT_EQ(memory_.Contents(kPath), backup_);
  Save(&memory_, kPath, 900, 1);
  EXPECT_EQ(Movements(&memory_, kPath), 31u);
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
uint32_t Fnv(uint32_t seed, const uint8_t* data, size_t n) {
  uint32_t h = 2166136261u ^ seed;
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// The journal as the program wrote it before journals knew their file: a 32-byte header
// ("PvJrnl01", page size, original page count, record count, nonce, checksum, 4 zero
// bytes) and records of page number, original bytes and checksum.
std::vector<uint8_t> InEarlierLayout(const std::vector<uint8_t>& journal) {
  const uint32_t records = Get32(journal, 16), nonce = Get32(journal, 20);
  std::vector<uint8_t> old(32 + size_t(records) * 4104);
  std::copy(journal.begin(), journal.begin() + 24, old.begin());
  old[7] = '1';
  Put32(old, 24, Fnv(0, old.data(), 24));
  for (uint32_t i = 0; i < records; ++i) {
    const uint8_t* from = &journal[36 + size_t(i) * (4 + 2 * 4096 + 4)];
    uint8_t* to = &old[32 + size_t(i) * 4104];
    std::copy(from, from + 4100, to);
    const uint32_t sum = Fnv(nonce, to, 4100);
    for (int k = 0; k < 4; ++k) to[4100 + k] = uint8_t(sum >> (8 * k));
  }
  return old;
}

// A journal of the earlier layout left at the update is played back as before, but only
// over a file no shorter than the length it restores; over a shorter one it is set aside.
TEST_F(JournalIdentityTest, AJournalOfTheEarlierLayoutIsPlayedBackWhereItCanBelong) {
  const std::vector<uint8_t> old = InEarlierLayout(journal_);
  memory_.SetContents(kJournal, old);
  EXPECT_EQ(Movements(&memory_, kPath), 330u);
  EXPECT_FALSE(memory_.Exists(kJournal));

  memory_.SetContents(kPath, backup_);  // shorter than the file the journal restores
  memory_.SetContents(kJournal, old);
  {
    auto refused = Database::Open(kPath, &memory_);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(memory_.Contents(KeptAs(refused.status())), old);
  }
  EXPECT_EQ(memory_.Contents(kPath), backup_);
  EXPECT_EQ(Movements(&memory_, kPath), 30u);
}

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save cut short through a symbolic link, then a save through the real name, then an
// open through the link: the second save undid the first one's journal, and the open
// rolls nothing back over the row it committed.
TEST(JournalThroughLinks, TwoNamesOfOneFileShareOneJournalOneLockAndOneHandle) {
  TempDir dir;
  const std::string real = dir.File("DataStok.Mdb");
  const std::string link = dir.File("Kısayol.Mdb");
  ASSERT_TRUE(Database::Create(real, {StockTable(), MovementTable()}).ok());
  Save(FileSystem::Default(), real, 0, 20);
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  {
    auto viaReal = Database::Open(real);
    auto viaLink = Database::Open(link);
    ASSERT_TRUE(viaReal.ok() && viaLink.ok());
    EXPECT_EQ(viaReal->get(), viaLink->get());
    EXPECT_EQ((*viaLink)->path(), std::filesystem::canonical(real).string());
  }

  const std::vector<char> original = Bytes(real);
  bool cutShort = false;
  for (int64_t n = 1; n < 60 && !cutShort; ++n) {
    {
      FaultFileSystem fault(FileSystem::Default());
      auto db = Database::Open(link, &fault);
      ASSERT_TRUE(db.ok()) << db.status().ToString();
      auto tx = MustBegin(**db);
      for (int row = 100; row < 300; ++row) {
        ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(row)).ok());
      }
      fault.StopAt(n);  // the power goes at the n-th write or sync
      ASSERT_FALSE(tx->Commit().ok());
    }
    const bool journal =
        std::filesystem::exists(real + "-journal") || std::filesystem::exists(link + "-journal");
    cutShort = journal && Bytes(real) != original;
    if (!cutShort) {  // the file was not touched yet: start again, stopping later
      std::filesystem::remove(real + "-journal");
      std::filesystem::remove(link + "-journal");
    }
  }
  ASSERT_TRUE(cutShort);

  Save(FileSystem::Default(), real, 500, 1);
  EXPECT_EQ(Movements(FileSystem::Default(), link), 21u);
  auto problems = CheckDatabase(link);
  ASSERT_TRUE(problems.ok()) << problems.status().ToString();
  EXPECT_TRUE(problems->empty()) << problems->front();
  EXPECT_FALSE(std::filesystem::exists(link + "-journal"));
}

}  // namespace
}  // namespace jet::testing
