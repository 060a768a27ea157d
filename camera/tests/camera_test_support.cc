#include "camera_test_support.h"

#include "store/store_error.h"
#include "toolkit/ui.h"

namespace camera::testing {

void FakeTarget::storePictureNumber(int n) {
  if (!failWith.isEmpty()) throw store::StoreError(failWith);
  resim = n;
}

void FakeTarget::showPicture(int n, const QImage& picture) {
  shownNumber = n;
  shownPicture = picture;
}

MessageRecorder::MessageRecorder() {
  ui::SetMessageHook([this](const QString& text) { messages << text; });
}

MessageRecorder::~MessageRecorder() { ui::SetMessageHook({}); }

TempApp::TempApp()
    : settings(std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat)) {}

}  // namespace camera::testing
