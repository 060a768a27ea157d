#include "camera_test_support.h"

#include "toolkit/ui.h"

namespace camera::testing {

std::optional<QString> FakeTarget::storePictureNumber(int n) {
  if (!failWith.isEmpty()) return failWith;
  resim = n;
  return std::nullopt;
}

void FakeTarget::showPicture(int n, const QImage& picture) {
  shownNumber = n;
  shownPicture = picture;
}

MessageRecorder::MessageRecorder() {
  toolkit::SetMessageHook([this](const QString& text) { messages << text; });
}

MessageRecorder::~MessageRecorder() { toolkit::SetMessageHook({}); }

TempApp::TempApp()
    : settings(std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat)) {}

}  // namespace camera::testing
