// A database that passes everything to a real one but can be told to refuse the next
// commit or change, for the failure paths of saves and transactions. It counts what is read
// through it as CountingDatabase does.
#pragma once

#include <memory>

#include "counting_database.h"
#include "jet/database.h"

namespace store::testing {

class FailingDatabase : public jet::testing::CountingDatabase {
 public:
  using CountingDatabase::CountingDatabase;

  bool failCommit = false;  // every Commit fails (after the changes were accepted)
  bool failChange = false;  // every Insert/Update/Delete fails

  jet::Result<std::unique_ptr<jet::Transaction>> Begin() override;
};

}  // namespace store::testing
