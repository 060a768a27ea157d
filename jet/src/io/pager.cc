#include "io/pager.h"

#include <algorithm>
#include <cassert>

#include "io/file_lock.h"
#include "io/out_of_memory.h"
#include "io/rollback_journal.h"

namespace jet {

namespace {

// Changed pages written back to the file in one call when their numbers follow each other,
// as appended pages do.
constexpr size_t kRunPages = 16;

}  // namespace

Pager::Pager(FileSystem* fs, std::string path, File* file, size_t cachedPages, size_t heldPages)
    : fs_(fs),
      path_(std::move(path)),
      file_(file),
      cachedPages_(std::max<size_t>(cachedPages, 1)),
      heldPages_(std::max<size_t>(heldPages, 1)),
      spill_(fs, path_) {}

Status Pager::RecoverInterruptedSave(FileSystem* fs, const std::string& path) {
  const std::string journal = RollbackJournal::PathFor(path);
  if (!fs->Exists(journal)) return Status::Ok();
  JET_ASSIGN_OR_RETURN(bool hot, HasHotJournal(fs, path));
  auto pending = [&](const std::string& why) {
    return Status::InterruptedSave(path + ": an interrupted save must be undone first (" + journal +
                                   "), but " + why);
  };
  // A cold journal holds nothing to undo: whoever meets it removes it when the file can be
  // had exclusively at once, and otherwise leaves it (a writer may be making it right now).
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto file = fs->Open(path, OpenMode::kReadWrite);
    if (!file.ok()) {
      if (!hot) return Status::Ok();
      return pending("the file cannot be opened for writing: " + file.status().message());
    }
    Status s = LockWithin(**file, path, LockMode::kExclusive,
                          hot ? kLockWait : std::chrono::milliseconds(0));
    if (!hot && !s.ok()) return Status::Ok();
    if (s.code() == Code::kBusy) return s;
    if (!s.ok()) return pending("the file cannot be locked: " + s.message());
    // The journal beside the name is judged only against the file the name leads to.
    s = CheckNamedFile(fs, path, **file);
    if (s.code() == Code::kFileReplaced) continue;
    if (s.ok()) s = Pager(fs, path, file->get()).RollBackHotJournal();
    (void)(*file)->Lock(LockMode::kUnlocked);
    if (!hot) return Status::Ok();
    if (s.code() == Code::kForeignJournal || s.code() == Code::kHardLinked) return s;
    if (!s.ok()) return pending("undoing it failed: " + s.message());
    return Status::Ok();
  }
  return Status::IoError(path + ": the file keeps being replaced by other programs");
}

Result<bool> Pager::HasHotJournal(FileSystem* fs, const std::string& path) {
  return RollbackJournal::IsHot(fs, path);
}

Status Pager::RollBackHotJournal() {
  Status s = RollbackJournal::RollBackIfPresent(fs_, path_, *file_);
  if (s.ok() || s.code() == Code::kForeignJournal) {  // set aside: the file is whole
    Enter(State::kOpen);
  } else if (state_ != State::kUnknown) {  // a save whose outcome is unknown stays so
    Enter(State::kBroken);
  }
  return s;
}

Status Pager::Begin() {
  clean_.clear();
  cacheOrder_.clear();
  Rollback();
  // The journal beside the name is this file's only while the name leads to the file
  // locked: a file renamed over it meanwhile has its own writer, whose live journal is not
  // ours to judge.
  JET_RETURN_IF_ERROR(CheckNamedFile(fs_, path_, *file_));
  JET_RETURN_IF_ERROR(RollBackHotJournal());
  JET_ASSIGN_OR_RETURN(uint64_t size, file_->Size());
  if (size % kPageSize != 0) {
    return Status::Corruption(path_ + ": file size " + std::to_string(size) +
                              " is not a multiple of the page size");
  }
  filePages_ = pageCount_ = uint32_t(size / kPageSize);
  return Status::Ok();
}

Status Pager::ReadPage(uint32_t number, Page& out) {
  if (auto it = changed_.find(number); it != changed_.end()) {
    if (!it->second.held) return spill_.Get(number, out);
    out = *it->second.held;
    return Status::Ok();
  }
  if (auto it = clean_.find(number); it != clean_.end()) {
    out = it->second;
    return Status::Ok();
  }
  if (number >= filePages_) {
    return Status::Corruption(path_ + ", page " + std::to_string(number) +
                              ": beyond the end of the file");
  }
  JET_RETURN_IF_ERROR(file_->Read(uint64_t(number) * kPageSize, out));
  Cache(number, out);
  return Status::Ok();
}

Status Pager::ReadOriginal(uint32_t number, Page& out) {
  if (auto it = clean_.find(number); it != clean_.end()) {
    out = it->second;
    return Status::Ok();
  }
  return file_->Read(uint64_t(number) * kPageSize, out);
}

Status Pager::ReadChanged(uint32_t number, Page& out) {
  const Changed& changed = changed_.at(number);
  if (!changed.held) return spill_.Get(number, out);
  out = *changed.held;
  return Status::Ok();
}

void Pager::Cache(uint32_t number, const Page& page) {
  auto [it, added] = clean_.insert_or_assign(number, page);
  if (!added) return;
  cacheOrder_.push_back(number);
  while (clean_.size() > cachedPages_) {
    clean_.erase(cacheOrder_.front());
    cacheOrder_.pop_front();
  }
}

Status Pager::WritePage(uint32_t number, const Page& page) {
  if (number >= pageCount_ || (number == 0 && page[fmt::kPageType] != fmt::kPageHeader)) {
    return Status::Corruption(path_ + ", page " + std::to_string(number) +
                              ": write outside the file");
  }
  JET_RETURN_IF_ERROR(RememberForMark(number));
  Hold(number, page);
  Enter(State::kWriting);
  return SpillBeyondBound();
}

uint32_t Pager::AppendPage() {
  uint32_t number = pageCount_++;
  (void)RememberForMark(number);  // a new page: nothing to read back, so nothing can fail
  Hold(number, Page{});
  Enter(State::kWriting);
  return number;
}

void Pager::Hold(uint32_t number, const Page& page) {
  auto it = changed_.find(number);
  if (it != changed_.end() && it->second.held) {
    heldOrder_.splice(heldOrder_.end(), heldOrder_, it->second.age);
    *it->second.held = page;
    return;
  }
  // Everything is allocated before anything changes, so a failed allocation changes nothing.
  auto held = std::make_unique<Page>(page);
  std::list<uint32_t> age{number};
  if (it == changed_.end()) it = changed_.try_emplace(number).first;
  TakeHeld(it->second, std::move(held), age);
}

void Pager::TakeHeld(Changed& changed, std::unique_ptr<Page> page, std::list<uint32_t>& age) {
  changed.held = std::move(page);
  changed.age = age.begin();
  heldOrder_.splice(heldOrder_.end(), age);
}

Status Pager::SpillBeyondBound() {
  while (heldOrder_.size() > heldPages_) {
    Changed& oldest = changed_.at(heldOrder_.front());
    JET_RETURN_IF_ERROR(spill_.Put(heldOrder_.front(), *oldest.held));
    oldest.held.reset();
    heldOrder_.pop_front();
  }
  return Status::Ok();
}

Status Pager::RememberForMark(uint32_t number) {
  if (!marked_ || beforeMark_.count(number)) return Status::Ok();
  Before before;
  if (changed_.count(number)) {
    before.page = std::make_unique<Page>();
    before.age.push_back(number);
    JET_RETURN_IF_ERROR(ReadChanged(number, *before.page));
  }
  beforeMark_.emplace(number, std::move(before));
  return Status::Ok();
}

Pager::Savepoint Pager::Mark() {
  beforeMark_.clear();
  marked_ = true;
  return {pageCount_};
}

void Pager::RestoreTo(Savepoint mark) {
  // Allocates nothing: each page to put back was copied with its place in the held order
  // when first changed since the mark. Pages held again may exceed the bound until the
  // next write parks them.
  for (auto& [number, before] : beforeMark_) {
    auto it = changed_.find(number);
    if (before.page) {
      if (it->second.held) {
        *it->second.held = *before.page;
      } else {
        TakeHeld(it->second, std::move(before.page), before.age);
      }
    } else if (it != changed_.end()) {
      if (it->second.held) heldOrder_.erase(it->second.age);
      changed_.erase(it);
    }
  }
  beforeMark_.clear();
  marked_ = false;
  pageCount_ = mark.pageCount;
  if (changed_.empty() && state_ == State::kWriting) Enter(State::kOpen);
}

Status Pager::Commit() {
  if (state_ == State::kBroken || state_ == State::kUnknown) {
    return Status::IoError(path_ + ": an earlier save failed and is not undone yet");
  }
  if (changed_.empty()) return Status::Ok();
  auto journal = CatchOutOfMemory([&]() -> Result<RollbackJournal> {
    std::vector<uint32_t> overwritten;
    for (const auto& [number, changed] : changed_) {
      if (number < filePages_) overwritten.push_back(number);
    }
    return RollbackJournal::Write(fs_, path_, filePages_, pageCount_, overwritten,
                                  [&](uint32_t number, Page& original, Page& changed) {
                                    JET_RETURN_IF_ERROR(ReadOriginal(number, original));
                                    return ReadChanged(number, changed);
                                  });
  });
  if (!journal.ok()) {
    (void)CatchOutOfMemory([&] { return fs_->Remove(RollbackJournal::PathFor(path_)); });
    Rollback();  // the file itself is untouched
    return journal.status();
  }
  // From here the file changes: a failed allocation is one more failed step, so that the
  // originals go back at once and the outcome reported is the one in the file.
  Status s = CatchOutOfMemory([&] { return WriteBack(); });
  if (!s.ok()) return UndoCommit(*journal, s);
  s = journal->Invalidate();  // the commit point
  if (!s.ok()) {
    if (!journal->Revalidate().ok()) {
      ForgetChanges();
      pageCount_ = filePages_;
      Enter(State::kUnknown);
      return Status::IoError(path_ + ": the disk failed at the moment of saving (" + s.message() +
                             "); whether this save is in the file shows when "
                             "the file is next opened");
    }
    return UndoCommit(*journal, s);
  }
  // The save stands; nothing after this may report otherwise.
  (void)CatchOutOfMemory([&] { return RollbackJournal::Discard(fs_, path_); });
  try {
    for (uint32_t number : heldOrder_) Cache(number, *changed_.at(number).held);
  } catch (const std::bad_alloc&) {
    clean_.clear();  // only a cache of the file's pages
    cacheOrder_.clear();
  }
  ForgetChanges();
  filePages_ = pageCount_;
  Enter(State::kOpen);
  return Status::Ok();
}

Result<bool> Pager::SettleUnknownCommit() {
  JET_ASSIGN_OR_RETURN(bool hot, RollbackJournal::IsHot(fs_, path_));
  if (hot) {
    JET_RETURN_IF_ERROR(RollBackHotJournal());
  } else {
    // The zeroed header was read back: the file was synced before it, so the save stands
    // once the journal is gone for good.
    JET_RETURN_IF_ERROR(RollbackJournal::Remove(fs_, path_));
    Enter(State::kOpen);
  }
  return !hot;
}

Status Pager::UndoCommit(RollbackJournal& journal, Status cause) {
  Status s = journal.PutBack(*file_);
  ForgetChanges();
  pageCount_ = filePages_;
  if (s.ok()) s = file_->Truncate(uint64_t(filePages_) * kPageSize);
  if (s.ok()) s = file_->Sync();
  if (s.ok()) s = journal.Invalidate();
  if (!s.ok()) {
    Enter(State::kBroken);  // the journal is still hot: Begin plays it back
    return cause;
  }
  Enter(State::kOpen);
  (void)CatchOutOfMemory([&] { return RollbackJournal::Remove(fs_, path_); });
  return cause;
}

Status Pager::WriteBack() {
  std::vector<uint8_t> run;
  run.reserve(kRunPages * kPageSize);
  uint32_t first = 0;
  auto flush = [&]() -> Status {
    if (run.empty()) return Status::Ok();
    Status s = file_->Write(uint64_t(first) * kPageSize, run);
    run.clear();
    return s;
  };
  Page page;
  for (const auto& [number, changed] : changed_) {
    const size_t pages = run.size() / kPageSize;
    if (pages > 0 && (number != first + pages || pages == kRunPages)) {
      JET_RETURN_IF_ERROR(flush());
    }
    if (run.empty()) first = number;
    const Page* bytes = changed.held.get();
    if (!bytes) {
      JET_RETURN_IF_ERROR(spill_.Get(number, page));
      bytes = &page;
    }
    run.insert(run.end(), bytes->begin(), bytes->end());
  }
  JET_RETURN_IF_ERROR(flush());
  return file_->Sync();
}

void Pager::ForgetChanges() {
  changed_.clear();
  heldOrder_.clear();
  spill_.Clear();
  beforeMark_.clear();
  marked_ = false;
}

void Pager::Rollback() {
  ForgetChanges();
  pageCount_ = filePages_;
  if (state_ == State::kWriting) Enter(State::kOpen);  // BROKEN and UNKNOWN wait for Begin
}

void Pager::Enter(State next) {
  [[maybe_unused]] const State from = state_;
  assert(from == next ||  // the arrows of the drawing in pager.h
         (from == State::kOpen && (next == State::kWriting || next == State::kBroken)) ||
         (from == State::kWriting && next != State::kWriting) ||
         (from == State::kBroken && next == State::kOpen) ||
         (from == State::kUnknown && (next == State::kOpen || next == State::kBroken)));
  state_ = next;
  AssertState();
}

void Pager::AssertState() const {
  assert(pageCount_ >= filePages_);
  assert((state_ == State::kWriting) == !changed_.empty());
  assert(state_ == State::kWriting || (heldOrder_.empty() && pageCount_ == filePages_));
  assert(heldOrder_.size() <= changed_.size());
}

}  // namespace jet
