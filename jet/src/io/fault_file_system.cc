// FaultFileSystem: a thin wrapper whose files route every call through Step() or ReadStep().
#include "jet/fault_file_system.h"

namespace jet {
namespace {

// Draws on the counters of the file system that opened it, so the calls of all its files fall into
// one sequence. It owns the file it wraps but keeps a plain pointer to that file system, which
// must outlive it.
class FaultFile final : public File {
 public:
  FaultFile(std::unique_ptr<File> base, FaultFileSystem* fs, std::string path, bool garble)
      : base_(std::move(base)), fs_(fs), path_(std::move(path)), garble_(garble) {}

  Status Read(uint64_t offset, std::span<uint8_t> out) override {
    JET_RETURN_IF_ERROR(fs_->ReadStep("read " + path_));
    Status s = base_->Read(offset, out);
    // The call still succeeds and the file itself is unchanged: a 4096-byte read gets byte 2048
    // altered, say from 0x41 to 0x61.
    if (s.ok() && garble_ && !out.empty()) out[out.size() / 2] ^= 0x20;
    return s;
  }
  Status Write(uint64_t offset, std::span<const uint8_t> data) override {
    JET_RETURN_IF_ERROR(fs_->Step("write " + path_));
    return base_->Write(offset, data);
  }
  Status Sync() override {
    JET_RETURN_IF_ERROR(fs_->Step("sync " + path_));
    return base_->Sync();
  }
  Result<uint64_t> Size() override {
    JET_RETURN_IF_ERROR(fs_->ReadStep("stat " + path_));
    return base_->Size();
  }
  Status Truncate(uint64_t size) override {
    JET_RETURN_IF_ERROR(fs_->Step("truncate " + path_));
    return base_->Truncate(size);
  }
  Result<FileStamp> Stat() override {
    JET_RETURN_IF_ERROR(fs_->ReadStep("stat " + path_));
    return base_->Stat();
  }
  Status Lock(LockMode mode, LockRegion region) override {
    // Unlocking is neither counted nor made to fail, so a lock can be given up even after the
    // device has stopped.
    if (mode == LockMode::kUnlocked) return base_->Lock(mode, region);
    // Refused before ReadStep, so these attempts leave the read count alone. LockWithin gives up
    // at once on this code instead of waiting.
    if (fs_->locksUnavailable()) {
      return Status::CannotLock("cannot lock " + path_ + ": No locks available");
    }
    JET_RETURN_IF_ERROR(fs_->ReadStep("lock " + path_));
    return base_->Lock(mode, region);
  }

 private:
  std::unique_ptr<File> base_;
  FaultFileSystem* fs_;
  std::string path_;
  bool garble_;
};

}  // namespace

Status FaultFileSystem::Step(const std::string& what) {
  if (stopped_) return Status::IoError("cannot " + what + ": device stopped");
  ++count_;
  // With failAt_ 3 and failCount_ 2, steps 3 and 4 fail and step 5 goes through again; failAt_ 0
  // turns this off.
  if (failAt_ > 0 && count_ >= failAt_ && count_ < failAt_ + failCount_)
    return Status::IoError("cannot " + what + ": injected failure");
  if (count_ == stopAt_) {
    stopped_ = true;
    return Status::IoError("cannot " + what + ": device stopped");
  }
  return Status::Ok();
}

Status FaultFileSystem::ReadStep(const std::string& what) {
  // Reads have their own count and do not look at stopped_, so they go on after a stop. Only the
  // one whose number matches fails.
  if (++readCount_ == failReadAt_) return Status::IoError("cannot " + what + ": injected failure");
  return Status::Ok();
}

bool FaultFileSystem::Garbles(const std::string& path) const {
  // The size test keeps the subtraction from wrapping. For "a.log" and ".log" the comparison
  // starts at 1; an empty suffix picks no file.
  return !garbleSuffix_.empty() && path.size() >= garbleSuffix_.size() &&
         path.compare(path.size() - garbleSuffix_.size(), garbleSuffix_.size(), garbleSuffix_) == 0;
}

Result<std::unique_ptr<File>> FaultFileSystem::Open(const std::string& path, OpenMode mode) {
  // Creating counts once as a change and once as a read, and a failure here leaves the read count
  // as it was.
  if (mode == OpenMode::kCreateNew) JET_RETURN_IF_ERROR(Step("create " + path));
  JET_RETURN_IF_ERROR(ReadStep("open " + path));
  JET_ASSIGN_OR_RETURN(auto file, base_->Open(path, mode));
  // Garbling is settled at opening, so a later change of suffix does not reach this file.
  return std::unique_ptr<File>(new FaultFile(std::move(file), this, path, Garbles(path)));
}

Status FaultFileSystem::Remove(const std::string& path) {
  JET_RETURN_IF_ERROR(Step("remove " + path));
  return base_->Remove(path);
}

Status FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  JET_RETURN_IF_ERROR(Step("rename " + from));
  return base_->Rename(from, to);
}

Status FaultFileSystem::SyncDirectory(const std::string& dir) {
  // Counted in the same sequence as writes and renames, so a stop can let a rename through and
  // fail the folder sync after it.
  JET_RETURN_IF_ERROR(Step("sync folder " + dir));
  return base_->SyncDirectory(dir);
}

Result<FileStamp> FaultFileSystem::Stat(const std::string& path) {
  JET_RETURN_IF_ERROR(ReadStep("stat " + path));
  return base_->Stat(path);
}

Result<FileOwnership> FaultFileSystem::Ownership(const std::string& path) {
  JET_RETURN_IF_ERROR(ReadStep("stat " + path));
  return base_->Ownership(path);
}

Status FaultFileSystem::SetOwnership(const std::string& path, const FileOwnership& ownership) {
  JET_RETURN_IF_ERROR(Step("change the owner of " + path));
  return base_->SetOwnership(path, ownership);
}

Result<std::string> FaultFileSystem::RealPath(const std::string& path) {
  JET_RETURN_IF_ERROR(ReadStep("resolve " + path));
  return base_->RealPath(path);
}

}  // namespace jet
