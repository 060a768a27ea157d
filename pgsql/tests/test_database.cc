/*
 * Creates a database before each test and drops it afterwards, through short-lived admin
 * connections to the maintenance database. SetUp must succeed before the connection helpers are
 * used, since they build on the names it stores. Helpers that return a connection report a failure
 * to the test and give nullptr, so callers check the pointer.
 */
#include "test_database.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "pgsql/program_tables.h"

namespace pgsql::testing {
namespace {

// What the fixture wrote; "" when it did not run.
std::string ServerConninfo() {
  std::ifstream in(PELVORA_TEST_SERVER);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

void ServerTest::SetUp() {
  serverConninfo_ = ServerConninfo();
  auto admin = serverConninfo_.empty()
                   ? jet::Result<std::unique_ptr<Connection>>(
                         jet::Status::NotFound(std::string("no ") + PELVORA_TEST_SERVER))
                   : Connection::Open(serverConninfo_);
  if (!admin.ok()) {
    const std::string why =
        "this test needs the PostgreSQL server that the ctest fixture pgsql_server starts "
        "(run it through ctest, which starts it; scripts/install-deps --test installs it): " +
        admin.status().message();
    if (std::getenv("CI") != nullptr) GTEST_FAIL() << why;
    GTEST_SKIP() << why;
  }
  // The pid separates test processes running at once, the counter the tests within one process.
  static std::atomic<int> counter{0};
  name_ = "pelvora_t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  const jet::Status created = (*admin)->Run("CREATE DATABASE " + QuoteName(name_));
  ASSERT_TRUE(created.ok()) << created.message();
  // libpq lets the last dbname win, so appending one overrides the "dbname=postgres" already in
  // the text.
  conninfo_ = serverConninfo_ + " dbname=" + name_;
}

void ServerTest::TearDown() {
  // An empty name means SetUp stopped before choosing one. A failed CREATE leaves it set, hence IF
  // EXISTS below.
  if (name_.empty()) return;
  auto admin = Connection::Open(serverConninfo_);
  ASSERT_TRUE(admin.ok()) << admin.status().message();
  // FORCE ends sessions still open on the database, which would otherwise block the drop.
  const jet::Status dropped =
      (*admin)->Run("DROP DATABASE IF EXISTS " + QuoteName(name_) + " WITH (FORCE)");
  EXPECT_TRUE(dropped.ok()) << dropped.message();
}

std::string ServerTest::Uri() const {
  // The fixture writes "host=<folder> port=<port> user=<user> dbname=postgres".
  auto part = [&](const std::string& key) {
    const auto at = serverConninfo_.find(key + "=");
    if (at == std::string::npos) return std::string();
    const auto begin = at + key.size() + 1;
    // For the last key find gives npos, and substr cuts the oversized length at the end: "dbname"
    // yields "postgres".
    return serverConninfo_.substr(begin, serverConninfo_.find(' ', begin) - begin);
  };
  // The host is a folder whose slashes would end the address's host part, so it goes in the query.
  return "postgresql://" + part("user") + "@/" + name_ + "?host=" + part("host") +
         "&port=" + part("port");
}

std::unique_ptr<Connection> ServerTest::Connect() {
  auto connection = Connection::Open(conninfo_);
  if (!connection.ok()) {
    ADD_FAILURE() << connection.status().message();
    return nullptr;
  }
  return std::move(*connection);
}

std::unique_ptr<Connection> ServerTest::ConnectWithTables() {
  auto connection = Connect();
  if (connection == nullptr) return nullptr;
  const jet::Status created = CreateProgramTables(*connection);
  if (!created.ok()) {
    ADD_FAILURE() << created.message();
    return nullptr;
  }
  return connection;
}

void ServerTest::CutConnection(int backendPid) {
  auto admin = Connection::Open(serverConninfo_);
  ASSERT_TRUE(admin.ok()) << admin.status().message();
  // The 5000 ms timeout makes the call wait for the process to end, not just signal it.
  auto ended =
      (*admin)->Exec("SELECT pg_terminate_backend($1::int, 5000)", {std::to_string(backendPid)});
  ASSERT_TRUE(ended.ok()) << ended.status().message();
}

}  // namespace pgsql::testing
