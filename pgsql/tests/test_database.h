// A database of its own for each test, on the PostgreSQL server the ctest fixture
// "pgsql_server" starts (tests/test_server.sh). Without that server the test fails in CI
// (CI set) and is skipped elsewhere, saying why: nothing depends on a server left running.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pgsql/connection.h"

namespace pgsql::testing {

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The libpq connection text of this test's database.
  const std::string& conninfo() const { return conninfo_; }
  // The same as a postgresql:// address, as a shop writes it.
  std::string Uri() const;
  // A new connection to it; nullptr (the test failed) when it cannot be had.
  std::unique_ptr<Connection> Connect();
  // A connection to it with the program's tables created.
  std::unique_ptr<Connection> ConnectWithTables();
  // Ends the server process behind another connection: the network cut, for real.
  void CutConnection(int backendPid);

 private:
  std::string serverConninfo_;  // the server's maintenance database
  std::string name_;
  std::string conninfo_;
};

}  // namespace pgsql::testing
