// The write path's view of a database file: pages as this transaction sees them (its own
// changes over the file), new pages appended at the end, and an atomic Commit. The pager
// is also the one place a hot journal (a save cut short) is rolled back.
//
// States (the caller holds the file's exclusive lock from Begin to Commit or Rollback),
// held in `state_` and checked on every transition in debug builds:
//
//                                                   Commit done, Rollback, or RestoreTo
//                   WritePage, AppendPage           a mark taken before any change
//     Begin ──▶ OPEN ─────────────────────▶ WRITING ───────────────────────────────▶ OPEN
//       ▲                                     │ Commit failed, originals put back ──▶ OPEN
//       │                                     │ Commit failed, and so did the undo
//       │                                     ▼
//       ├───── Begin rolls the journal back ─ BROKEN (Commit refused; no writes)
//       │                                     ▲ SettleUnknownCommit failed to play it back
//       │                                     │
//       └─ Begin, SettleUnknownCommit ─────── UNKNOWN ◀── Commit failed at its commit point
//
//   OPEN     no changes held; pages are read from the file.
//   WRITING  changes held by the pager only; the file is not touched before Commit. Pages
//            read from the file are kept in a bounded cache; the latest changed pages are
//            held in memory up to a bound, the others parked in a private spill file (a
//            failing spill fails the operation, and the file stays as it was). Originals
//            are not held: the file still holds them until Commit, which reads them back.
//   BROKEN   a failed commit left a hot journal it could not play back: the file may be
//            half written, so every Commit is refused until Begin has rolled it back.
//   UNKNOWN  BROKEN at the commit point itself: the journal's header could be neither
//            zeroed nor written back, so whether the save is in the file is not known
//            until the journal is judged again (SettleUnknownCommit, or the next Begin).
//   OPEN, BROKEN and UNKNOWN hold no changed page and no appended one.
//
// Invariants of a commit, in this order, each step finished before the next starts:
//   1. The journal gets the original bytes of every page about to be overwritten (read
//      back from the file, or its cache), the bytes the commit puts there, and the file's
//      page count before and after (so that it is played back only over the file it was
//      made for).
//   2. The journal is synced, then its folder: it is durable before the file is touched.
//   3. The changed and new pages are written to the database file.
//   4. The database file is synced: every page is durable before the journal goes cold.
//   5. The journal's header is zeroed and the journal synced. This is the commit point,
//      one synced write whose outcome is known: before it a crash leaves a hot journal,
//      and the next Begin or RecoverInterruptedSave puts the original pages back and
//      cuts the file to its original length; after it the save stands. A hot journal
//      that meets another file is set aside (ForeignJournal), never played back.
//   6. The journal is removed, its folder not synced: housekeeping, whose failure or loss
//      in a crash changes nothing (a cold journal holds nothing to undo) and is not
//      reported.
//   A failure in steps 3 or 4 puts the originals back at once (BROKEN if it cannot). A
//   failure in step 5 writes the header back first, so that undoing is certain; only if
//   even that fails is the outcome left to the next opening (BROKEN, and the caller told
//   so). A failure in steps 1 or 2 removes the journal; the file itself was never touched.
//   A save is reported as failed only when it is not in the file, but for that last case.
#pragma once

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "jet/file_system.h"
#include "io/page_source.h"
#include "io/rollback_journal.h"
#include "io/spill_file.h"

namespace jet {

class Pager final : public PageSource {
 public:
  // Pages read from the file that the pager keeps at most (4 MB).
  static constexpr size_t kCachedPages = 1024;
  // Changed pages held in memory at most (4 MB); the others wait in the spill file. So a
  // transaction holds at most these two bounds of pages, and a few dozen bytes of
  // bookkeeping per page it changed, whatever its size.
  static constexpr size_t kHeldPages = 1024;

  // `file` is the database opened for writing; the caller holds its exclusive lock
  // for as long as the pager has changes. `cachedPages` bounds the cache of read pages,
  // `heldPages` the changed pages kept in memory.
  Pager(FileSystem* fs, std::string path, File* file, size_t cachedPages = kCachedPages,
        size_t heldPages = kHeldPages);

  // For a reader about to take the shared lock: when a hot journal lies beside the file,
  // a save was cut short; the file is opened for writing and locked exclusively while the
  // original pages go back. When that cannot be done (a read-only folder, no locks, a
  // failing disk) it fails with InterruptedSave and changes nothing, so a half-written
  // file is never read as if it were whole. A cold journal is left alone.
  static Status RecoverInterruptedSave(FileSystem* fs, const std::string& path);
  // A save was cut short and not yet undone: what RecoverInterruptedSave would undo.
  static Result<bool> HasHotJournal(FileSystem* fs, const std::string& path);

  // Starts a transaction: rolls back a hot journal, then reads the file's length.
  Status Begin();
  Status ReadPage(uint32_t number, Page& out) override;
  uint32_t PageCount() const override { return pageCount_; }
  const std::string& path() const override { return path_; }

  Status WritePage(uint32_t number, const Page& page);
  // Appends a zero-filled page and returns its number (the file grows at Commit).
  uint32_t AppendPage();
  bool HasChanges() const { return !changed_.empty(); }

  Status Commit();
  void Rollback();  // forgets every change
  // A Commit failed at its commit point and could not make the journal hot again: whether
  // the save is in the file is not known yet.
  bool outcomeUnknown() const { return state_ == State::kUnknown; }
  // After such a Commit, the caller still holding the exclusive lock: judges the journal
  // again, as the next opening would. True when the save stands (the journal is cold; its
  // removal is made durable), false when the originals went back; an error when even that
  // fails, and the outcome waits for the next opening.
  Result<bool> SettleUnknownCommit();

  // The changes so far, to return to when one operation of a transaction fails halfway.
  // Only the latest mark can be returned to; the pager remembers what each page held
  // before its first change since that mark, so a mark costs what the operation changes,
  // not what the transaction has changed before it.
  struct Savepoint {
    uint32_t pageCount = 0;
  };
  Savepoint Mark();
  void RestoreTo(Savepoint mark);

 private:
  enum class State { kOpen, kWriting, kBroken, kUnknown };  // as drawn above

  // Puts the originals in a hot journal back, if there is one; BROKEN when that fails.
  Status RollBackHotJournal();
  // After a commit failed with `cause` while its journal was hot: puts the originals
  // back from the journal (through its own buffer, so that nothing is allocated), cuts
  // the file to its old length and syncs it, then invalidates the journal and forgets the
  // changes. Returns `cause`; BROKEN when the undo fails too.
  Status UndoCommit(RollbackJournal& journal, Status cause);
  Status WriteBack();
  // Page `number` as the file holds it (the cache, else the file), not caching it.
  Status ReadOriginal(uint32_t number, Page& out);
  // The latest bytes of changed page `number`, held or parked.
  Status ReadChanged(uint32_t number, Page& out);
  // Remembers what page `number` held before its first change since the mark.
  Status RememberForMark(uint32_t number);
  // Makes `page` the latest bytes of page `number`, held in memory as the newest.
  void Hold(uint32_t number, const Page& page);
  struct Changed;
  // Holds `page` as `changed`'s bytes, the newest, moving in `age`'s one node.
  void TakeHeld(Changed& changed, std::unique_ptr<Page> page, std::list<uint32_t>& age);
  // Parks the longest-held changed pages in the spill file until the bound is kept.
  Status SpillBeyondBound();
  // Keeps page `number` as the file holds it, forgetting the longest-held page when full.
  void Cache(uint32_t number, const Page& page);
  void ForgetChanges();
  // Moves to `next`; debug builds assert that the drawing has that arrow and that the
  // pager's contents agree with the state it arrives in.
  void Enter(State next);
  void AssertState() const;

  FileSystem* fs_;
  std::string path_;
  File* file_;
  uint32_t filePages_ = 0;  // pages in the file when the transaction began
  uint32_t pageCount_ = 0;  // including appended pages
  // Pages as the file holds them: a bounded cache, so reading a table of any size inside a
  // transaction holds a few MB.
  size_t cachedPages_;
  std::unordered_map<uint32_t, Page> clean_;
  std::deque<uint32_t> cacheOrder_;  // clean_'s pages, longest held first
  // Changed and appended pages (WRITING when not empty), each held in memory or, with
  // no bytes here, parked in spill_.
  struct Changed {
    std::unique_ptr<Page> held;
    std::list<uint32_t>::iterator age;  // its place in heldOrder_, when held
  };
  std::map<uint32_t, Changed> changed_;
  std::list<uint32_t> heldOrder_;  // held pages, longest unchanged first
  size_t heldPages_;
  SpillFile spill_;
  State state_ = State::kOpen;
  bool marked_ = false;  // a savepoint is set
  // Since the mark: each changed page's earlier change (none: the page was clean), with a
  // node of the held order ready, so that returning to the mark allocates nothing.
  struct Before {
    std::unique_ptr<Page> page;
    std::list<uint32_t> age;
  };
  std::map<uint32_t, Before> beforeMark_;
};

}  // namespace jet
