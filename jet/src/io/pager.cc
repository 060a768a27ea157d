#include "pager.h"

#include <algorithm>

#include "file_lock.h"
#include "out_of_memory.h"
#include "rollback_journal.h"

namespace jet {

Pager::Pager(FileSystem* fs, std::string path, File* file, size_t cachedPages)
    : fs_(fs),
      path_(std::move(path)),
      file_(file),
      cachedPages_(std::max<size_t>(cachedPages, 1)) {}

Status Pager::RecoverInterruptedSave(FileSystem* fs, const std::string& path) {
  JET_ASSIGN_OR_RETURN(bool hot, HasHotJournal(fs, path));
  if (!hot) return Status::Ok();  // a cold journal is no reader's business
  const std::string journal = RollbackJournal::PathFor(path);
  auto pending = [&](const std::string& why) {
    return Status::InterruptedSave(path + ": an interrupted save must be undone first (" + journal +
                                   "), but " + why);
  };
  auto file = fs->Open(path, OpenMode::kReadWrite);
  if (!file.ok()) {
    return pending("the file cannot be opened for writing: " + file.status().message());
  }
  Status s = LockWithin(**file, path, LockMode::kExclusive);
  if (s.code() == Code::kBusy) return s;
  if (!s.ok()) return pending("the file cannot be locked: " + s.message());
  s = Pager(fs, path, file->get()).RollBackHotJournal();
  (void)(*file)->Lock(LockMode::kUnlocked);
  if (s.code() == Code::kForeignJournal) return s;
  if (!s.ok()) return pending("undoing it failed: " + s.message());
  return Status::Ok();
}

Result<bool> Pager::HasHotJournal(FileSystem* fs, const std::string& path) {
  return RollbackJournal::IsHot(fs, path);
}

Status Pager::RollBackHotJournal() {
  Status s = RollbackJournal::RollBackIfPresent(fs_, path_, *file_);
  broken_ = !s.ok() && s.code() != Code::kForeignJournal;  // set aside: the file is whole
  return s;
}

Status Pager::Begin() {
  clean_.clear();
  cacheOrder_.clear();
  originals_.clear();
  dirty_.clear();
  beforeMark_.clear();
  marked_ = false;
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
  if (auto it = dirty_.find(number); it != dirty_.end()) {
    out = it->second;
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
  if (number < filePages_ && !originals_.count(number)) {
    Page original;  // the journal needs the original bytes
    JET_RETURN_IF_ERROR(ReadPage(number, original));
    originals_.emplace(number, original);
  }
  RememberForMark(number);
  dirty_[number] = page;
  return Status::Ok();
}

uint32_t Pager::AppendPage() {
  uint32_t number = pageCount_++;
  RememberForMark(number);
  dirty_[number] = Page{};
  return number;
}

void Pager::RememberForMark(uint32_t number) {
  if (!marked_ || beforeMark_.count(number)) return;
  auto it = dirty_.find(number);
  beforeMark_.emplace(number, it == dirty_.end() ? std::nullopt : std::optional<Page>(it->second));
}

Pager::Savepoint Pager::Mark() {
  beforeMark_.clear();
  marked_ = true;
  return {pageCount_};
}

void Pager::RestoreTo(Savepoint mark) {
  for (auto& [number, before] : beforeMark_) {
    if (before) {
      dirty_[number] = *before;
    } else {
      dirty_.erase(number);
    }
  }
  beforeMark_.clear();
  marked_ = false;
  pageCount_ = mark.pageCount;
}

Status Pager::Commit() {
  if (broken_) return Status::IoError(path_ + ": an earlier save failed and is not undone yet");
  if (dirty_.empty()) return Status::Ok();
  auto journal = CatchOutOfMemory([&]() -> Result<RollbackJournal> {
    std::map<uint32_t, Page> originals;
    for (const auto& [number, page] : dirty_) {
      if (number < filePages_) originals[number] = originals_.at(number);
    }
    return RollbackJournal::Write(fs_, path_, filePages_, pageCount_, originals, dirty_);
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
      Rollback();
      broken_ = true;
      return Status::IoError(path_ + ": the disk failed at the moment of saving (" + s.message() +
                             "); whether this save is in the file shows when "
                             "the file is next opened");
    }
    return UndoCommit(*journal, s);
  }
  // The save stands; nothing after this may report otherwise.
  (void)CatchOutOfMemory([&] { return RollbackJournal::Remove(fs_, path_); });
  try {
    for (auto& [number, page] : dirty_) Cache(number, page);
  } catch (const std::bad_alloc&) {
    clean_.clear();  // only a cache of the file's pages
    cacheOrder_.clear();
  }
  dirty_.clear();
  originals_.clear();
  beforeMark_.clear();
  marked_ = false;
  filePages_ = pageCount_;
  return Status::Ok();
}

Status Pager::UndoCommit(RollbackJournal& journal, Status cause) {
  Status s = Status::Ok();
  for (const auto& [number, page] : dirty_) {
    if (s.ok() && number < filePages_) {
      s = file_->Write(uint64_t(number) * kPageSize, originals_.at(number));
    }
  }
  Rollback();
  if (s.ok()) s = file_->Truncate(uint64_t(filePages_) * kPageSize);
  if (s.ok()) s = file_->Sync();
  if (s.ok()) s = journal.Invalidate();
  if (!s.ok()) {
    broken_ = true;  // the journal is still hot: Begin plays it back
    return cause;
  }
  (void)CatchOutOfMemory([&] { return RollbackJournal::Remove(fs_, path_); });
  return cause;
}

Status Pager::WriteBack() {
  for (const auto& [number, page] : dirty_) {
    JET_RETURN_IF_ERROR(file_->Write(uint64_t(number) * kPageSize, page));
  }
  return file_->Sync();
}

void Pager::Rollback() {
  dirty_.clear();
  originals_.clear();
  beforeMark_.clear();
  marked_ = false;
  pageCount_ = filePages_;
}

}  // namespace jet
