#include "store/said_refusal.h"

namespace store {
namespace {

// Starts the message of a said refusal: a control character no path, engine message or
// server message holds, so no other status is taken for one.
constexpr char kMark = '\x1e';

}  // namespace

jet::Status SaidRefusal(const QString& words) {
  return jet::Status::IoError(kMark + words.toStdString());
}

QString SaidRefusalWords(const jet::Status& status) {
  const std::string& m = status.message();
  if (status.code() != jet::Code::kIoError || m.empty() || m.front() != kMark) return {};
  return QString::fromStdString(m.substr(1));
}

}  // namespace store
