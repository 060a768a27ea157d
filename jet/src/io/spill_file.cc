#include "io/spill_file.h"

namespace jet {

Status SpillFile::Make() {
  // A name left by a crash between making and removing it holds nothing anyone needs.
  if (fs_->Exists(path_)) JET_RETURN_IF_ERROR(fs_->Remove(path_));
  JET_ASSIGN_OR_RETURN(file_, fs_->Open(path_, OpenMode::kCreateNew));
  Status s = fs_->Remove(path_);  // the open handle keeps the bytes, the folder forgets them
  if (!s.ok()) file_.reset();
  return s;
}

Status SpillFile::Put(uint32_t number, const Page& page) {
  if (!file_) JET_RETURN_IF_ERROR(Make());
  auto [slot, added] = slots_.try_emplace(number, uint64_t(slots_.size()) * kPageSize);
  Status s = file_->Write(slot->second, page);
  if (!s.ok() && added) slots_.erase(slot);  // the slot's bytes are not the page's
  return s;
}

Status SpillFile::Get(uint32_t number, Page& out) {
  auto slot = slots_.find(number);
  if (!file_ || slot == slots_.end()) {
    return Status::IoError(path_ + ": page " + std::to_string(number) + " was never parked");
  }
  return file_->Read(slot->second, out);
}

void SpillFile::Clear() {
  slots_.clear();
  file_.reset();
}

}  // namespace jet
