#include "toolkit/handler_seam.h"

#include "toolkit/ui.h"

namespace toolkit {
namespace {

void DefaultSeam(QWidget* parent, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowMessage(parent, UnexpectedFailureMessage(e));
  }
}

HandlerSeam& Installed() {
  static HandlerSeam seam = &DefaultSeam;
  return seam;
}

}  // namespace

void InstallHandlerSeam(HandlerSeam seam) { Installed() = seam ? seam : &DefaultSeam; }

void RunInHandlerSeam(QWidget* parent, const std::function<void()>& handler) {
  Installed()(parent, handler);
}

QString UnexpectedFailureMessage(const std::exception& failure) {
  return QStringLiteral("Beklenmeyen bir hata oluştu: %1")
      .arg(QString::fromLocal8Bit(failure.what()));
}

}  // namespace toolkit
