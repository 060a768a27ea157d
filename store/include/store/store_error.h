// How a failed record operation reaches the screens: as a StoreError whose message is a
// short Turkish sentence ready for a message box. Screen handlers run inside
// screens::RunHandler, which stops the handler at the failing step, cancels every
// pending AddNew/Edit and shows the message; routines that ignore failures step by step
// use store::IgnoreErrors.
#pragma once

#include <QString>
#include <stdexcept>

namespace store {

class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// Runs fn, swallowing its failure: the one "ignore this step and go on" of the routines
// that must not stop (refreshing a data source, the step buttons, the keyboard's taps, the
// movement boxes' rule). A StoreError is the failure expected; anything else a library
// throws is dropped the same way, since these routines report nothing.
template <class Fn>
void IgnoreErrors(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception&) {
  }
}

}  // namespace store
