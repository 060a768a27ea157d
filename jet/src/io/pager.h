// The write path's view of a database file: pages as this transaction sees them (its own
// changes over the file), new pages appended at the end, and an atomic Commit.
//
// Commit order (each step finishes before the next starts):
//   1. original bytes of every overwritten page -> journal; journal synced; folder synced
//   2. changed and new pages -> database file; database synced
//   3. journal removed; folder synced  (the commit point)
// A failure in step 2 or 3 puts the originals back from the journal at once; if even that
// fails the journal stays hot and the pager refuses work until it is rolled back.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "jet/file_system.h"
#include "page_source.h"

namespace jet {

class Pager final : public PageSource {
 public:
  // `file` is the database opened for writing; the caller holds its exclusive lock
  // for as long as the pager has changes.
  Pager(FileSystem* fs, std::string path, File* file);

  // Starts a transaction: rolls back a hot journal left by a failed commit, reads the length.
  Status Begin();
  Status ReadPage(uint32_t number, Page& out) override;
  uint32_t PageCount() const override { return pageCount_; }
  const std::string& path() const override { return path_; }

  Status WritePage(uint32_t number, const Page& page);
  // Appends a zero-filled page and returns its number (the file grows at Commit).
  uint32_t AppendPage();
  bool HasChanges() const { return !dirty_.empty(); }

  Status Commit();
  void Rollback();  // forgets every change

  // The changes so far, to return to when one operation of a transaction fails halfway.
  struct Savepoint {
    std::map<uint32_t, Page> dirty;
    uint32_t pageCount = 0;
  };
  Savepoint Mark() const { return {dirty_, pageCount_}; }
  void RestoreTo(Savepoint mark) {
    dirty_ = std::move(mark.dirty);
    pageCount_ = mark.pageCount;
  }

 private:
  Status WriteBack();

  FileSystem* fs_;
  std::string path_;
  File* file_;
  uint32_t filePages_ = 0;  // pages in the file when the transaction began
  uint32_t pageCount_ = 0;  // including appended pages
  std::map<uint32_t, Page> clean_;  // pages read from the file in this transaction
  std::map<uint32_t, Page> dirty_;  // changed and appended pages
  bool broken_ = false;  // a failed commit left a hot journal
};

}  // namespace jet
