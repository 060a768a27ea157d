// The camera window with the test pattern as its camera: loading (driver choice, fitting),
// the resize rules, the driver entries, the three opening failures and closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "camera/capture_sources.h"
#include "camera/capture_window.h"
#include "camera/kamera.h"
#include "camera_test_support.h"
#include "toolkit/ui.h"

namespace camera {
namespace {

using testing::FakeTarget;
using testing::MessageRecorder;
using testing::TempApp;

// Each test builds its own sources and passes them to Load, which makes them the active ones and
// returns a loaded window that is not yet shown. The window is a local of the test, so it is
// destroyed before the settings and the target it was given, which belong to the fixture.
class KameraTest : public ::testing::Test {
 protected:
  std::unique_ptr<Kamera> Load(const CaptureSources& sources) {
    scope_.reset();  // scopes nest: the old one ends before the new one begins
    // Assignment alone would not keep that order: make_unique builds the new scope before the old
    // pointer is freed, so the two would overlap.
    scope_ = std::make_unique<ScopedCaptureSources>(sources);
    auto kamera = std::make_unique<Kamera>(nullptr, app_.folder(), *app_.settings, target_);
    // The window is loaded but left hidden, so a test can read the messages and closeOnActivate()
    // before activation closes a window that failed to open.
    kamera->load();
    return kamera;
  }
  // Showing a window queues resize and layout events; sizes and positions read before these have
  // run could be stale.
  static void ShowAndSettle(Kamera& kamera) {
    kamera.show();
    QCoreApplication::processEvents();
  }
  // QWidget::resize sets the size without the frame but with the menu bar, so the bar's height is
  // added to get the wanted client area. With a menu 40 high, a client of 400x300 needs
  // resize(400, 340).
  static void ResizeClient(Kamera& kamera, QSize client) {
    kamera.resize(client.width(), client.height() + kamera.MenuHeight());
    QCoreApplication::processEvents();
  }
  // Looks the action up by its object name, not its visible text, and gives null when no such
  // action exists.
  static QAction* Action(Kamera& kamera, const char* name) {
    return kamera.findChild<QAction*>(name);
  }

  TempApp app_;
  FakeTarget target_;
  MessageRecorder recorder_;
  std::unique_ptr<ScopedCaptureSources> scope_;
};

TEST_F(KameraTest, LoadConnectsDriverZeroAndFitsTheWindowsToTheImage) {
  const PlatformSources sources(false, {0});
  auto kamera = Load(sources);
  EXPECT_TRUE(recorder_.messages.isEmpty());
  EXPECT_FALSE(kamera->closeOnActivate());
  QAction* entry = kamera->driverMenu().entry(0);
  EXPECT_EQ(entry->text(), "Test Kamerası 320x240");
  EXPECT_TRUE(entry->isEnabled());
  EXPECT_TRUE(entry->isChecked());
  ASSERT_NE(kamera->captureWindow(), nullptr);
  EXPECT_TRUE(kamera->captureWindow()->previewing());
  EXPECT_EQ(kamera->captureWindow()->parentWidget(), kamera->clientArea());

  ShowAndSettle(*kamera);
  // Two of the four vertical borders are the frame's top and bottom edges; the other two are spare
  // height inside the client area. With borders of 4, a caption of 20 and a menu of 40, the outer
  // size is 328 by 240 + 16 + 20 + 40 = 316.
  const QSize outer(320 + 2 * kamera->XBorder(),
                    240 + 4 * kamera->YBorder() + kamera->CaptionHeight() + kamera->MenuHeight());
  EXPECT_EQ(kamera->frameGeometry().size(), outer);
  EXPECT_EQ(kamera->captureWindow()->size(), QSize(320, 240));
  // Two edges more than the image: the preview sits one edge below the menu bar.
  EXPECT_EQ(kamera->clientArea()->size(), QSize(320, 240 + 2 * kamera->YBorder()));
  // This is the centring rule at work: the client is two edges taller than the image, and half of
  // that is one edge. Across, nothing is spare, so x is 0.
  EXPECT_EQ(kamera->captureWindow()->pos(), QPoint(0, kamera->YBorder()));
  EXPECT_EQ(kamera->windowTitle(), "Kamera");
}

// The menu is tapped on the touch screen: as high as a finger needs, in the screens' font.
TEST_F(KameraTest, MenuBarIsTouchSizedInTheScreensFont) {
  const PlatformSources sources(false, {0});
  auto kamera = Load(sources);
  ShowAndSettle(*kamera);
  auto* bar = kamera->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_GE(bar->height(), 40);
  // ResizeClient and the expected outer size both count on MenuHeight(), so it has to agree with
  // the bar as laid out.
  EXPECT_EQ(bar->height(), kamera->MenuHeight());
  EXPECT_EQ(bar->font().pointSize(), toolkit::kScreenFontPoints);
  EXPECT_EQ(kamera->findChild<QMenu*>("mnuOptions")->font().pointSize(),
            toolkit::kScreenFontPoints);
}

TEST_F(KameraTest, MenuBarReadsExitOptionsTakePicture) {
  const PlatformSources sources(false, {0});
  auto kamera = Load(sources);
  QStringList texts;
  // The texts come in the order they stand on the bar, with the ampersand that marks each shortcut
  // letter still in them.
  for (QAction* a : kamera->findChild<QMenuBar*>()->actions()) texts << a->text();
  EXPECT_EQ(texts, (QStringList{"&Çıkış", "&Options", "&Resim Çek"}));
}

TEST_F(KameraTest, ThePreviewIsCentredInTheClientArea) {
  // The offset on each axis is (client - image) / 2. A larger image gets a negative offset and is
  // cut equally on both sides: (320 - 352) / 2 = -16. A spare of 1 gives 0.5, which rounds to 0,
  // and a spare of 3 gives 1.5, which rounds to 2; rounding down would fail the third case.
  const struct {
    QSize image, client;
    QPoint position;
  } cases[] = {
      {{352, 288}, {320, 240}, {-16, -24}},
      {{320, 240}, {321, 241}, {0, 0}},  // halves round to even
      {{320, 240}, {323, 243}, {2, 2}},
      {{320, 240}, {400, 300}, {40, 30}},
  };
  for (const auto& c : cases) {
    const PlatformSources sources(false, {0}, c.image);
    auto kamera = Load(sources);
    ShowAndSettle(*kamera);
    // Stops before the null pointer is used below, and prints the window's own messages, which
    // tell why opening failed.
    ASSERT_NE(kamera->captureWindow(), nullptr) << recorder_.messages.join(",").toStdString();
    ResizeClient(*kamera, c.client);
    EXPECT_EQ(kamera->clientArea()->size(), c.client);
    EXPECT_EQ(kamera->captureWindow()->pos(), c.position) << c.image.width();
    EXPECT_EQ(kamera->captureWindow()->size(), c.image);
  }
}

TEST_F(KameraTest, TheClientAreaIsAtLeast320By240) {
  const PlatformSources sources(false, {0});
  auto kamera = Load(sources);
  ShowAndSettle(*kamera);
  ResizeClient(*kamera, {300, 200});
  EXPECT_EQ(kamera->clientArea()->size(), QSize(320, 240));
  EXPECT_EQ(kamera->captureWindow()->pos(), QPoint(0, 0));
  // Width and height are held to their minimum separately: 310 is raised to 320 while 260 is kept.
  ResizeClient(*kamera, {310, 260});
  EXPECT_EQ(kamera->clientArea()->size(), QSize(320, 260));
  ResizeClient(*kamera, {320, 240});
  EXPECT_EQ(kamera->clientArea()->size(), QSize(320, 240));
}

TEST_F(KameraTest, WithoutAnImageSizeTheCaptureWindowStays) {
  const PlatformSources sources(false, {0});
  auto kamera = Load(sources);
  ShowAndSettle(*kamera);
  kamera->captureWindow()->disconnectDriver();
  // With an image size known, a client of 400x300 would put the preview at (40, 30), so finding it
  // still at (5, 7) proves that the resize left it alone.
  kamera->captureWindow()->move(5, 7);
  ResizeClient(*kamera, {400, 300});
  EXPECT_EQ(kamera->captureWindow()->pos(), QPoint(5, 7));
}

TEST_F(KameraTest, TheStoredDriverIndexChoosesTheEntry) {
  // The stored text is read as a number, rounded half to even and then looked up among the drivers
  // listed: "1.5" and "2.5" both give 2. Text without a number, a negative number or an index not
  // in the list falls back to 0, also when the index lies in a gap, as 1 does in {0, 2}.
  const struct {
    const char* stored;  // nullptr: none stored
    std::set<int> drivers;
    int index;
  } cases[] = {
      {nullptr, {0, 1}, 0},  {"1", {0, 1}, 1},  {"5", {0, 1}, 0}, {"1.5", {0, 1, 2}, 2},
      {"2.5", {0, 1, 2}, 2}, {"-3", {0, 1}, 0}, {"1", {0, 2}, 0}, {"abc", {0, 1}, 0},
  };
  for (const auto& c : cases) {
    // The settings belong to the fixture and last through the loop, so each case has to start from
    // an empty store.
    app_.settings->clear();
    if (c.stored != nullptr) app_.settings->setValue("driver/index", c.stored);
    const PlatformSources sources(false, c.drivers);
    auto kamera = Load(sources);
    EXPECT_EQ(kamera->driverIndex(), c.index) << (c.stored ? c.stored : "none");
    for (int i : c.drivers) EXPECT_EQ(kamera->driverMenu().entry(i)->isChecked(), i == c.index);
    EXPECT_TRUE(kamera->captureWindow()->connected());
  }
}

TEST_F(KameraTest, ChoosingADriverEntryChangesNothing) {
  app_.settings->setValue("driver/index", "0");
  const PlatformSources sources(false, {0, 1});
  auto kamera = Load(sources);
  // Outside an exclusive group, a checkable action flips its own tick when triggered. The checks
  // below therefore look at both entries: the refused one must end unticked and the connected one
  // ticked.
  kamera->driverMenu().entry(1)->trigger();
  EXPECT_EQ(recorder_.messages, QStringList{"could not connect to capture driver"});
  EXPECT_TRUE(kamera->driverMenu().entry(0)->isChecked());
  EXPECT_FALSE(kamera->driverMenu().entry(1)->isChecked());
  kamera->driverMenu().entry(0)->trigger();  // the ticked entry stays ticked
  EXPECT_TRUE(kamera->driverMenu().entry(0)->isChecked());
  EXPECT_EQ(kamera->driverIndex(), 0);
  EXPECT_EQ(app_.settings->value("driver/index").toString(), "0");
  EXPECT_TRUE(kamera->captureWindow()->previewing());
}

// Lists drivers but cannot make capture windows (no usable GStreamer).
class NoCaptureWindows : public PlatformSources {
 public:
  NoCaptureWindows() : PlatformSources(false, {0}) {}
  // The driver list is inherited unchanged, so opening gets past the "no camera" case and fails at
  // making the capture window.
  bool available() const override { return false; }
};
// Lists driver 0 but it never connects.
class NeverConnects : public PlatformSources {
 public:
  NeverConnects() : PlatformSources(false, {0}) {}
  // A null source makes the connection fail after the capture window has been made, which is why
  // this case expects one to exist once loading ends.
  GstElement* createSource(int) const override { return nullptr; }
};

TEST_F(KameraTest, AFailedOpeningShowsItsMessageAndClosesWhenActivated) {
  // No driver set is given here, so the list is empty and loading fails before there is a capture
  // window.
  const PlatformSources none(false);
  const NoCaptureWindows noWindows;
  const NeverConnects neverConnects;
  const struct {
    const CaptureSources* sources;
    const char* message;
    bool captureWindow;
  } cases[] = {
      {&none, "Kamera Bulunamadı", false},
      {&noWindows, "Kamera penceresi açılamadı", false},
      {&neverConnects, "Kamera Bulunamadı...?", true},
  };
  for (const auto& c : cases) {
    // The recorder is shared by all the cases; without clearing, the second case would also see
    // the first one's message.
    recorder_.messages.clear();
    auto kamera = Load(*c.sources);
    EXPECT_EQ(recorder_.messages, QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(kamera->closeOnActivate());
    EXPECT_EQ(kamera->captureWindow() != nullptr, c.captureWindow) << c.message;
    kamera->show();
    // Activation comes from the window system at its own time, so the test waits up to five
    // seconds for the window to close instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !kamera->isVisible(); }, 5000)) << c.message;
    EXPECT_EQ(kamera->captureWindow(), nullptr);  // destroyed at closing
    EXPECT_EQ(target_.resim, 0);
  }
}

TEST_F(KameraTest, ClosingDisconnectsAndDestroysTheCaptureWindow) {
  const PlatformSources sources(false, {0});
  auto kamera = Load(sources);
  ShowAndSettle(*kamera);
  // A QPointer turns null when its object is deleted, so the test can ask about the capture window
  // afterwards without touching freed memory.
  const QPointer<CaptureWindow> capture = kamera->captureWindow();
  ASSERT_TRUE(capture && capture->connected());
  Action(*kamera, "mnuExit")->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(kamera->isVisible());
  EXPECT_TRUE(capture.isNull());
  EXPECT_EQ(kamera->captureWindow(), nullptr);
}

TEST_F(KameraTest, WithoutCamerasOpeningReturnsByItself) {
  const PlatformSources none(false);
  const ScopedCaptureSources scope(none);
  // A guard against a window that would never close: the test then fails, not hangs.
  bool guardFired = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    guardFired = true;
    // The window is made inside OpenCameraWindow and the test never gets a pointer to it, so the
    // guard has to find it by object name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == "Kamera") w->close();
    }
  });
  // Started before the call, because OpenCameraWindow returns only once its window has closed; the
  // timer can fire only from an event loop running during that call.
  guard.start(10000);
  OpenCameraWindow(nullptr, app_.folder(), target_, *app_.settings);
  EXPECT_FALSE(guardFired);
  EXPECT_EQ(recorder_.messages, QStringList{"Kamera Bulunamadı"});
  EXPECT_EQ(target_.resim, 0);
}

// No ScopedCaptureSources is in force here, so this reaches the default sources. The variable must
// be looked at anew on each query, since the second answer has to differ within the same process.
TEST(TestCamera, TheEnvironmentMakesDriverZeroTheTestPattern) {
  setenv("PELVORA_TEST_CAMERA", "1", 1);
  const std::optional<DriverDescription> zero = ActiveCaptureSources().describe(0);
  // Removed before the assertion, which would otherwise leave the test function and pass the
  // variable on to later tests.
  unsetenv("PELVORA_TEST_CAMERA");
  ASSERT_TRUE(zero.has_value());
  EXPECT_EQ(zero->name, "Test Kamerası");
  const std::optional<DriverDescription> without = ActiveCaptureSources().describe(0);
  // The machine may have a real camera as driver 0 or none at all; both are accepted, as long as
  // the test pattern is gone.
  EXPECT_TRUE(!without || without->name != "Test Kamerası");
}

}  // namespace
}  // namespace camera
