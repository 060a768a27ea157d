/*
 * Lets libzip read and write through jet::FileSystem by answering its source commands in Callback.
 * A member source is read from start to end and counts its bytes for progress; an archive source
 * can also seek, and gathers its writes in a buffer. Each source has one FileSourceState, which
 * libzip gives back through ZIP_SOURCE_FREE. Failures are kept in the caller's StreamWatch, from
 * which ZipFailure takes the underlying cause, so the watch must outlive the sources.
 */
#include "zip_file_source.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace backup {
namespace {

constexpr size_t kWriteBuffer = 1 << 20;

// The file a source reads or writes, opened when libzip opens the source.
struct FileSourceState {
  jet::FileSystem* fs = nullptr;
  std::string path;
  StreamWatch* watch = nullptr;
  bool member = false;  // a member's bytes (counted) rather than an archive
  uint64_t size = 0;    // a member's length; an archive's, once opened
  int64_t modifiedSecs = 0;
  std::unique_ptr<jet::File> file;
  // The one cursor for reading and writing; opening the source or beginning a write sets it back
  // to 0.
  uint64_t position = 0;
  // Writing: the bytes not yet written, which belong at bufferAt.
  std::vector<uint8_t> buffer;
  uint64_t bufferAt = 0;
  uint64_t written = 0;  // the end of what has been written
  zip_error_t error;
};

// Keeps the first failure, since later ones often just follow from it, and returns the -1 by which
// libzip knows that a command failed.
zip_int64_t Fail(FileSourceState& s, jet::Status status, int zipError = ZIP_ER_READ) {
  if (s.watch->failure.ok()) s.watch->failure = std::move(status);
  zip_error_set(&s.error, zipError, EIO);
  return -1;
}

zip_int64_t Check(FileSourceState& s, const jet::Status& status, int zipError = ZIP_ER_READ) {
  return status.ok() ? 0 : Fail(s, status, zipError);
}

// Writes the buffer out at bufferAt. The end of the file never moves back: with 5000 bytes
// written, rewriting 30 bytes at 100 ends at 130, and written stays 5000.
zip_int64_t Flush(FileSourceState& s) {
  if (s.buffer.empty()) return 0;
  if (Check(s, s.file->Write(s.bufferAt, s.buffer), ZIP_ER_WRITE) < 0) return -1;
  s.written = std::max(s.written, s.bufferAt + s.buffer.size());
  s.buffer.clear();
  return 0;
}

zip_int64_t OpenForReading(FileSourceState& s) {
  auto file = s.fs->Open(s.path, jet::OpenMode::kReadOnly);
  if (!file.ok()) return Fail(s, file.status(), ZIP_ER_OPEN);
  s.file = std::move(*file);
  s.position = 0;
  // A member keeps the size it was given when its source was made; an archive's is measured here.
  if (!s.member) {
    auto size = s.file->Size();
    if (!size.ok()) return Fail(s, size.status());
    s.size = *size;
  }
  return 0;
}

zip_int64_t Read(FileSourceState& s, void* data, zip_uint64_t length) {
  // Asked before every read, so the caller can stop between blocks; the stop is then recorded as a
  // failure like any other.
  if (s.watch->goOn && !s.watch->goOn(s.watch->bytesRead)) {
    return Fail(s, jet::Status::IoError(QStringLiteral("vazgeçildi").toStdString()));
  }
  // With size 100 and position 90, a request for 64 bytes gets 10. The inner min keeps a position
  // past the end from wrapping the unsigned subtraction; 0 tells libzip that the data has ended.
  const uint64_t n = std::min<uint64_t>(length, s.size - std::min(s.position, s.size));
  if (n == 0) return 0;
  if (Check(s, s.file->Read(s.position, {static_cast<uint8_t*>(data), size_t(n)})) < 0) return -1;
  s.position += n;
  if (s.member) s.watch->bytesRead += n;
  return zip_int64_t(n);
}

zip_int64_t Stat(FileSourceState& s, void* data, zip_uint64_t length) {
  auto* st = static_cast<zip_stat_t*>(data);
  if (length < sizeof *st) return Fail(s, jet::Status::InvalidArgument("stat"), ZIP_ER_INVAL);
  zip_stat_init(st);
  if (s.member) {
    st->size = s.size;
    st->mtime = time_t(s.modifiedSecs);
    st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    return sizeof *st;
  }
  if (!s.fs->Exists(s.path)) {  // as libzip's own file source says it: a new archive
    zip_error_set(&s.error, ZIP_ER_READ, ENOENT);
    return -1;
  }
  auto stamp = s.fs->Stat(s.path);
  if (!stamp.ok()) return Fail(s, stamp.status());
  st->size = stamp->size;
  st->valid |= ZIP_STAT_SIZE;
  return sizeof *st;
}

zip_int64_t Write(FileSourceState& s, const void* data, zip_uint64_t length) {
  // The buffer holds one unbroken run of bytes, so a write elsewhere flushes it first. With 500
  // bytes buffered from 0 and a seek to 100, the 500 are written out and a new run starts at 100.
  if (s.position != s.bufferAt + s.buffer.size()) {
    if (Flush(s) < 0) return -1;
    s.bufferAt = s.position;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  s.buffer.insert(s.buffer.end(), bytes, bytes + length);
  s.position += length;
  if (s.buffer.size() >= kWriteBuffer && Flush(s) < 0) return -1;
  if (s.buffer.empty()) s.bufferAt = s.position;
  return zip_int64_t(length);
}

// libzip works out the target from the request in `data` and refuses one outside 0 to `end`, in
// which case the position stays as it was.
zip_int64_t Seek(FileSourceState& s, void* data, zip_uint64_t length, uint64_t end) {
  const zip_int64_t to = zip_source_seek_compute_offset(s.position, end, data, length, &s.error);
  if (to < 0) return -1;
  s.position = uint64_t(to);
  return 0;
}

zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
  auto& s = *static_cast<FileSourceState*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      return OpenForReading(s);
    case ZIP_SOURCE_READ:
      return Read(s, data, length);
    case ZIP_SOURCE_CLOSE:
      s.file.reset();
      return 0;
    case ZIP_SOURCE_STAT:
      return Stat(s, data, length);
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s.error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s.error);
      delete &s;
      return 0;
    case ZIP_SOURCE_SEEK:
      return Seek(s, data, length, s.size);
    case ZIP_SOURCE_TELL:
      return zip_int64_t(s.position);
    case ZIP_SOURCE_BEGIN_WRITE: {
      // A file left at this path is removed first, as the new one is opened with kCreateNew.
      if (s.fs->Exists(s.path) && Check(s, s.fs->Remove(s.path), ZIP_ER_WRITE) < 0) return -1;
      auto file = s.fs->Open(s.path, jet::OpenMode::kCreateNew);
      if (!file.ok()) return Fail(s, file.status(), ZIP_ER_TMPOPEN);
      s.file = std::move(*file);
      s.position = s.bufferAt = s.written = 0;
      s.buffer.clear();
      return 0;
    }
    case ZIP_SOURCE_WRITE:
      return Write(s, data, length);
    case ZIP_SOURCE_SEEK_WRITE:
      // The end takes in bytes still in the buffer: with 1000 written and 200 buffered from 1000,
      // it is 1200.
      return Seek(s, data, length, std::max(s.written, s.bufferAt + s.buffer.size()));
    case ZIP_SOURCE_TELL_WRITE:
      return zip_int64_t(s.position);
    case ZIP_SOURCE_COMMIT_WRITE: {
      // The buffer must reach the file before Sync, and Sync must succeed before the file is
      // closed and the commit reported as done.
      if (Flush(s) < 0 || Check(s, s.file->Sync(), ZIP_ER_WRITE) < 0) return -1;
      s.file.reset();
      return 0;
    }
    case ZIP_SOURCE_ROLLBACK_WRITE:
      s.file.reset();
      s.buffer.clear();
      (void)s.fs->Remove(s.path);
      return 0;
    case ZIP_SOURCE_REMOVE:
      return Check(s, s.fs->Remove(s.path), ZIP_ER_REMOVE);
    case ZIP_SOURCE_SUPPORTS:
      // A member offers no seeking or writing, so libzip has to take it as a plain stream.
      if (s.member) {
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      }
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
          ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE,
          ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE,
          ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, ZIP_SOURCE_SUPPORTS, -1);
    default:
      zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

FileSourceState* NewState(jet::FileSystem* fs, std::string path, StreamWatch* watch) {
  auto* s = new FileSourceState;
  s->fs = fs;
  s->path = std::move(path);
  s->watch = watch;
  zip_error_init(&s->error);
  return s;
}

}  // namespace

zip_source_t* FileMemberSource(zip_t* za, jet::FileSystem* fs, std::string path, uint64_t size,
                               int64_t modifiedSecs, StreamWatch* watch) {
  FileSourceState* s = NewState(fs, std::move(path), watch);
  // Must be set before the source is created, because libzip asks for ZIP_SOURCE_SUPPORTS during
  // creation and the answer depends on it.
  s->member = true;
  s->size = size;
  s->modifiedSecs = modifiedSecs;
  zip_source_t* source = zip_source_function(za, Callback, s);
  // With no source made, ZIP_SOURCE_FREE will not come, so the state is released here.
  if (source == nullptr) {
    zip_error_fini(&s->error);
    delete s;
  }
  return source;
}

zip_source_t* ArchiveFileSource(jet::FileSystem* fs, std::string path, StreamWatch* watch,
                                zip_error_t* error) {
  FileSourceState* s = NewState(fs, std::move(path), watch);
  zip_source_t* source = zip_source_function_create(Callback, s, error);
  if (source == nullptr) {
    zip_error_fini(&s->error);
    delete s;
  }
  return source;
}

// Prefers the recorded file failure or stop to libzip's own message, which is used when the watch
// holds none.
jet::Status ZipFailure(zip_t* za, const StreamWatch& watch) {
  if (!watch.failure.ok()) return watch.failure;
  return jet::Status::IoError(QString::fromLocal8Bit(zip_strerror(za)).toStdString());
}

}  // namespace backup
