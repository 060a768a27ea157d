// pelvora-mdb migrate, run as the shop runs it: a real shop's two files into the server and
// back into a folder, read the same by mdbtools, mdb-reader and Jackcess; tables already
// holding rows and files already in the folder refused whole; wrong arguments told, exit 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "oracle.h"
#include "pgsql/program_tables.h"
#include "pgsql/table_rows.h"
#include "test_database.h"

namespace pgsql {
namespace {

namespace fs = std::filesystem;
// Runs the pelvora-mdb program as a child process and judges it by its exit code, its printed text
// and what it leaves on the server or in the folder. Tool builds the command line and collects the
// code and the text; MigrateTest adds to the database of ServerTest a folder with writable copies
// of the two shop files under "in" and an empty "out". The order of the two arguments sets the
// direction: file then server address loads, server address then folder writes files.
const fs::path kShop = fs::path(PELVORA_SHARED_DIR) / "jet4" / "samples" / "shop";

struct ToolRun {
  // Stays -1 when the command could not be started or was ended by a signal, which matches none of
  // the codes 0, 1 and 2 that the tests expect.
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// pelvora-mdb with `arguments` (each quoted), as a shell would run it.
ToolRun Tool(const std::vector<std::string>& arguments) {
  std::string command = std::string("'") + PELVORA_MDB + "'";
  // The single quotes keep the shell from acting on characters such as the & in a server address.
  // An argument must therefore hold no single quote of its own.
  for (const std::string& a : arguments) command += " '" + a + "'";
  command += " 2>&1";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  // Reads until the pipe is at its end before pclose, because closing it earlier could kill the
  // program in the middle of a write and change its exit code.
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class MigrateTest : public testing::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // asked for here before files are copied.
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = fs::temp_directory_path() /
              ("pelvora-migrate-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "in");
    fs::create_directories(folder_ / "out");
    for (const char* file : {"DataCari.Mdb", "DataStok.Mdb"}) {
      fs::copy_file(kShop / file, folder_ / "in" / file);
      // copy_file takes the permissions along, so a read-only sample would give a read-only copy.
      fs::permissions(folder_ / "in" / file, fs::perms::owner_write, fs::perm_options::add);
    }
  }
  void TearDown() override {
    // gtest calls TearDown after a skipped or failed SetUp too, and then the folder may not have
    // been named yet.
    if (!folder_.empty()) fs::remove_all(folder_);
    ServerTest::TearDown();
  }
  std::string In(const char* file) const { return (folder_ / "in" / file).string(); }
  std::string Out() const { return (folder_ / "out").string(); }
  fs::path folder_;
};

TEST_F(MigrateTest, AShopGoesThereAndBackReadTheSameByEveryReader) {
  std::string why;
  if (!jet::testing::OraclesAvailable(&why)) GTEST_SKIP() << why;
  const ToolRun cari = Tool({"migrate", In("DataCari.Mdb"), Uri()});
  ASSERT_EQ(cari.exitCode, 0) << cari.output;
  EXPECT_NE(cari.output.find("DataCari: 296 satır"), std::string::npos) << cari.output;
  const ToolRun stok = Tool({"migrate", In("DataStok.Mdb"), Uri()});
  ASSERT_EQ(stok.exitCode, 0) << stok.output;
  EXPECT_NE(stok.output.find("StokHareket: 19000 satır"), std::string::npos) << stok.output;

  // One run writes both files back, although each was loaded by a run of its own.
  const ToolRun back = Tool({"migrate", Uri(), Out()});
  ASSERT_EQ(back.exitCode, 0) << back.output;
  for (const auto& [file, table] :
       std::vector<std::pair<std::string, std::string>>{{"DataCari.Mdb", "DataCari"},
                                                        {"DataStok.Mdb", "DataStok"},
                                                        {"DataStok.Mdb", "StokHareket"}}) {
    const std::string before = In(file.c_str()), after = Out() + "/" + file;
    using namespace jet::testing;
    EXPECT_EQ(RowDifference(MdbReaderRows(before, table), MdbReaderRows(after, table)), "")
        << "mdb-reader, " << table;
    EXPECT_EQ(RowDifference(JackcessRows(before, table), JackcessRows(after, table)), "")
        << "Jackcess, " << table;
    // Both sides go through Loosely, so the mdbtools rows are compared in the same form before and
    // after.
    EXPECT_EQ(
        RowDifference(Loosely(MdbToolsRows(before, table)), Loosely(MdbToolsRows(after, table))),
        "")
        << "mdbtools, " << table;
    auto written = jet::Database::Open(after);
    ASSERT_TRUE(written.ok()) << written.status().message();
    EXPECT_EQ(ReadersDifference(**written, table), "") << table;
  }
}

TEST_F(MigrateTest, TablesHoldingRowsAndFilesAlreadyThereAreRefusedWhole) {
  ASSERT_EQ(Tool({"migrate", In("DataCari.Mdb"), Uri()}).exitCode, 0);
  const ToolRun again = Tool({"migrate", In("DataCari.Mdb"), Uri()});
  // Exit 1 means the destination already holds something. Wrong arguments, a source that cannot be
  // opened and a server that cannot be reached give 2.
  EXPECT_EQ(again.exitCode, 1) << again.output;
  EXPECT_NE(again.output.find("DataCari tablosunda sunucuda zaten 296 satır var"),
            std::string::npos)
      << again.output;
  auto connection = Connect();
  ASSERT_NE(connection, nullptr);
  // Still 296 rows, not 592: the refused run added nothing to what the first one stored.
  EXPECT_EQ(*CountRows(*connection, *FindProgramTable("DataCari")), 296);

  // The name is in small letters on purpose. The run would write DataCari.Mdb, and on a file
  // system that tells letter case apart a plain look for that name would miss this file.
  const fs::path there = folder_ / "out" / "datacari.mdb";
  fs::copy_file(kShop / "DataCari.Mdb", there);
  const ToolRun out = Tool({"migrate", Uri(), Out()});
  EXPECT_EQ(out.exitCode, 1) << out.output;
  EXPECT_NE(out.output.find("zaten var"), std::string::npos) << out.output;
  EXPECT_EQ(fs::file_size(there), fs::file_size(kShop / "DataCari.Mdb"));
  // Nothing stood in the way of DataStok.Mdb, so its absence shows that the names are checked
  // before the first file is written.
  EXPECT_FALSE(fs::exists(folder_ / "out" / "DataStok.Mdb"));
}

TEST_F(MigrateTest, WrongArgumentsAreToldWithExitTwo) {
  // In order: no places at all, a source without a destination, file to folder, server to server,
  // and one argument too many.
  const std::vector<std::vector<std::string>> usage = {
      {"migrate"},
      {"migrate", In("DataCari.Mdb")},
      {"migrate", In("DataCari.Mdb"), Out()},
      {"migrate", Uri(), Uri()},
      {"migrate", In("DataCari.Mdb"), Uri(), Out()},
  };
  for (const auto& arguments : usage) {
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.size() << ": " << run.output;
    EXPECT_NE(run.output.find("pelvora-mdb migrate FILE.Mdb postgresql://"), std::string::npos)
        << run.output;
  }
  const ToolRun missing = Tool({"migrate", Out() + "/Yok.Mdb", Uri()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("Yok.Mdb açılamadı"), std::string::npos) << missing.output;
  // The source file is a good one here, so the password in the address is the reason for the
  // refusal.
  const ToolRun password = Tool({"migrate", In("DataCari.Mdb"), "postgresql://kasa:gizli123@/x"});
  EXPECT_EQ(password.exitCode, 2);
  EXPECT_NE(password.output.find("parola"), std::string::npos) << password.output;
  EXPECT_EQ(password.output.find("gizli123"), std::string::npos) << password.output;
  const ToolRun unreachable =
      Tool({"migrate", In("DataCari.Mdb"), "postgresql:///dukkan?host=/yok/sunucu&port=5999"});
  EXPECT_EQ(unreachable.exitCode, 2);
  EXPECT_NE(unreachable.output.find("ulaşılamıyor: /yok/sunucu:5999/dukkan"), std::string::npos)
      << unreachable.output;
}

}  // namespace
}  // namespace pgsql
