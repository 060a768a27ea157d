// The engine's one error discipline: every fallible call returns a Status or a Result<T>.
// No exceptions cross the engine boundary and nothing is printed; the message names the
// file and, where it applies, the page, so a caller can show it as it stands.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace jet {

enum class Code {
  kOk = 0,
  kNotFound,         // no such table, column, row or file
  kCorruption,       // the bytes contradict the format
  kIoError,          // the operating system refused a read, write, sync or rename
  kInvalidArgument,  // the caller's input does not fit (value too long, wrong type, ...)
  kNotSupported,     // a valid file or request that the engine does not handle
  kBusy,             // a lock could not be had in time
  kConstraint,       // a unique index would get a duplicate or missing key
  kCannotLock,       // the file system cannot lock the file: it may be read, never changed
  kInterruptedSave,  // a save was cut short and must be undone first, which this reader cannot
  kForeignJournal,   // the journal beside the file was made for another file: set aside, unused
                     // (the message ends with the path it is kept under)
  kOutOfMemory,      // an allocation failed; nothing was changed
  kFileReplaced,     // the name leads to another file than the one the rows were read from:
                     // nothing was written; read again
  kHardLinked,       // the file has several names (hard links): it may be read, never changed
};

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status NotFound(std::string m) { return Status(Code::kNotFound, std::move(m)); }
  static Status Corruption(std::string m) { return Status(Code::kCorruption, std::move(m)); }
  static Status IoError(std::string m) { return Status(Code::kIoError, std::move(m)); }
  static Status InvalidArgument(std::string m) {
    return Status(Code::kInvalidArgument, std::move(m));
  }
  static Status NotSupported(std::string m) { return Status(Code::kNotSupported, std::move(m)); }
  static Status Busy(std::string m) { return Status(Code::kBusy, std::move(m)); }
  static Status Constraint(std::string m) { return Status(Code::kConstraint, std::move(m)); }
  static Status CannotLock(std::string m) { return Status(Code::kCannotLock, std::move(m)); }
  static Status InterruptedSave(std::string m) {
    return Status(Code::kInterruptedSave, std::move(m));
  }
  static Status ForeignJournal(std::string m) {
    return Status(Code::kForeignJournal, std::move(m));
  }
  static Status OutOfMemory(std::string m) { return Status(Code::kOutOfMemory, std::move(m)); }
  static Status FileReplaced(std::string m) { return Status(Code::kFileReplaced, std::move(m)); }
  static Status HardLinked(std::string m) { return Status(Code::kHardLinked, std::move(m)); }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  // "corruption: <message>" style text for logs of tools and tests.
  std::string ToString() const;

 private:
  Status(Code c, std::string m) : code_(c), message_(std::move(m)) {}
  Code code_ = Code::kOk;
  std::string message_;
};

// A value or the Status that explains why there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Status status) : status_(std::move(status)) { assert(!status_.ok()); }  // NOLINT

  bool ok() const { return value_.has_value(); }
  const Status& status() const { return status_; }
  T& value() & {
    assert(ok());
    return *value_;
  }
  const T& value() const& {
    assert(ok());
    return *value_;
  }
  T&& value() && {
    assert(ok());
    return std::move(*value_);
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

 private:
  std::optional<T> value_;
  Status status_;
};

inline std::string Status::ToString() const {
  const char* kind = "ok";
  switch (code_) {
    case Code::kOk:
      return "ok";
    case Code::kNotFound:
      kind = "not found";
      break;
    case Code::kCorruption:
      kind = "corruption";
      break;
    case Code::kIoError:
      kind = "I/O error";
      break;
    case Code::kInvalidArgument:
      kind = "invalid argument";
      break;
    case Code::kNotSupported:
      kind = "not supported";
      break;
    case Code::kBusy:
      kind = "busy";
      break;
    case Code::kConstraint:
      kind = "constraint";
      break;
    case Code::kCannotLock:
      kind = "cannot lock";
      break;
    case Code::kInterruptedSave:
      kind = "interrupted save";
      break;
    case Code::kForeignJournal:
      kind = "foreign journal";
      break;
    case Code::kOutOfMemory:
      kind = "out of memory";
      break;
    case Code::kFileReplaced:
      kind = "file replaced";
      break;
    case Code::kHardLinked:
      kind = "several names";
      break;
  }
  return std::string(kind) + ": " + message_;
}

}  // namespace jet

// Early return on failure, for Status- and Result-returning functions alike.
#define JET_RETURN_IF_ERROR(expr)              \
  do {                                         \
    ::jet::Status jet_status_ = (expr);        \
    if (!jet_status_.ok()) return jet_status_; \
  } while (0)

#define JET_CONCAT_INNER_(a, b) a##b
#define JET_CONCAT_(a, b) JET_CONCAT_INNER_(a, b)
// JET_ASSIGN_OR_RETURN(auto x, Compute()); — x is the value, or the Status is returned.
#define JET_ASSIGN_OR_RETURN(lhs, rexpr) \
  JET_ASSIGN_OR_RETURN_IMPL_(JET_CONCAT_(jet_result_, __LINE__), lhs, rexpr)
#define JET_ASSIGN_OR_RETURN_IMPL_(tmp, lhs, rexpr) \
  auto tmp = (rexpr);                               \
  if (!tmp.ok()) return tmp.status();               \
  lhs = std::move(tmp).value()
