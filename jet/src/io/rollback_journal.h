// The rollback journal beside a database file ("<file>-journal"): the original bytes of
// every page a transaction overwrites, the bytes the commit writes there, and the file's
// length before and after. A journal is "hot" when its header is valid and every record it
// announces is intact: only then was it synced whole, and only then may the database hold
// a half-written commit, which rolling back undoes. Any other journal (empty, header-less,
// torn) was cut short before its sync: it is "cold", holds nothing to undo, and is removed.
// A hot journal is played back only over the file it was made for: one whose journaled
// pages each hold, byte by byte, the original or the commit's bytes, and whose length lies
// between the two lengths. A journal that meets any other file (a copy put back from a
// backup, a file replaced) is set aside under a dated name, never applied.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "jet/file_system.h"
#include "io/page_source.h"

namespace jet {

class RollbackJournal {
 public:
  static std::string PathFor(const std::string& dbPath) { return dbPath + "-journal"; }

  // Gives page `number`'s bytes before the commit and the bytes the commit writes there.
  using PageFetch = std::function<Status(uint32_t number, Page& original, Page& changed)>;

  // Creates the journal (in place of a cold one), writes for each of `pages` its bytes
  // before and after (asked of `fetch` a few records at a time, so that a journal of any
  // size passes through a small buffer) and the file's page count before and after the
  // commit, and makes it durable (file sync, then folder sync). The journal stays open for
  // Invalidate and PutBack.
  static Result<RollbackJournal> Write(FileSystem* fs, const std::string& dbPath,
                                       uint32_t originalPageCount, uint32_t newPageCount,
                                       const std::vector<uint32_t>& pages, const PageFetch& fetch);

  // Copies every page's original bytes back into `db`, one record at a time through a
  // buffer Write set aside (nothing is allocated): the undo of a commit that failed while
  // writing the file. The caller cuts the file to its old length and syncs it.
  Status PutBack(File& db);

  // Zeroes the header and syncs the journal: from then on it is cold. As the commit point
  // it is one synced write whose outcome is known: when it succeeds the commit stands
  // whatever happens to the journal's name afterwards.
  Status Invalidate();
  // Writes the header back and syncs it, after an Invalidate that failed: the journal is
  // then hot for certain, and undoing the commit is again the only outcome.
  Status Revalidate();

  // Whether a hot journal lies beside the database; an error when it cannot be read.
  static Result<bool> IsHot(FileSystem* fs, const std::string& dbPath);

  // When a journal exists: if hot and made for `db`, copies its pages back into `db`,
  // truncates `db` to the original length and syncs it, then invalidates the journal (the
  // rollback's end) and removes it. A hot journal made for another file is renamed to
  // AsideName and reported with ForeignJournal. A cold journal is only removed; failing
  // to remove a journal is no error. `db` must be open for writing and exclusively locked
  // by the caller.
  static Status RollBackIfPresent(FileSystem* fs, const std::string& dbPath, File& db);

  // Removes the journal of a finished commit or rollback and makes the removal durable.
  static Status Remove(FileSystem* fs, const std::string& dbPath);
  // Removes a journal Invalidate made cold, without syncing its folder: should a crash
  // lose the removal, what comes back is cold, which readers leave alone and the next
  // writer removes. Spares a save one folder sync.
  static Status Discard(FileSystem* fs, const std::string& dbPath);

  // The name a journal that met another file is kept under: the journal's name, a dot and
  // the local time it was set aside ("DataStok.Mdb-journal.2026-12-16T10-30-00"), with
  // "-2", "-3", ... added should that name be taken.
  static std::string AsideName(FileSystem* fs, const std::string& dbPath);

 private:
  RollbackJournal(std::unique_ptr<File> file, std::vector<uint8_t> header, uint32_t records);

  std::unique_ptr<File> file_;
  std::vector<uint8_t> header_;  // as written, for Revalidate
  uint32_t records_ = 0;
  std::vector<uint8_t> record_;  // PutBack's buffer
};

}  // namespace jet
