// The capture layer with the test pattern in place of a device: listing drivers into the
// menu, connecting with its preview, status and clipboard copy, and failed connects.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gst/gst.h>

#include "camera/capture_setup.h"
#include "camera/capture_sources.h"
#include "camera/capture_window.h"
#include "camera/driver_menu.h"
#include "v4l2_probe.h"

namespace camera {
namespace {

// Lists drivers 0 to 9 as the given sources, answering nothing for a connect.
class ListedOnly : public PlatformSources {
 public:
  // Real devices are switched off, so the listing depends on the given indices and not on the
  // machine's cameras.
  explicit ListedOnly(std::set<int> indices) : PlatformSources(false, std::move(indices)) {}
  GstElement* createSource(int) const override { return nullptr; }
};

struct ListingCase {
  std::set<int> drivers;
  int count;
  std::vector<int> entries;  // menu entries after the listing
};

TEST(EnumerateCaptureDrivers, EntryIndexIsTheDriverIndex) {
  // Entry 0 exists with or without a driver 0: {1, 3} counts two drivers but leaves three entries,
  // while {0} reuses the placeholder and leaves one.
  const ListingCase cases[] = {
      {{}, 0, {0}},
      {{0}, 1, {0}},
      {{1, 3}, 2, {0, 1, 3}},
      {{0, 2}, 2, {0, 2}},
      {{9}, 0, {0}},  // index 9 is never probed
      {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const ListingCase& c : cases) {
    const ListedOnly sources(c.drivers);
    // Declared after the sources, so the override is lifted before they are destroyed at the end
    // of each pass.
    const ScopedCaptureSources scope(sources);
    QMenu options;
    DriverMenu menu(&options);
    EXPECT_EQ(EnumerateCaptureDrivers(menu), c.count);
    std::vector<int> entries;
    // Looks beyond the last probed index, so a stray entry at 9, 10 or 11 would show up.
    for (int i = 0; i < 12; ++i) {
      if (menu.entry(i) != nullptr) entries.push_back(i);
    }
    EXPECT_EQ(entries, c.entries);
    // A wrong size ends the test here, which keeps the indexing below in range.
    ASSERT_EQ(options.actions().size(), static_cast<int>(c.entries.size()));
    for (size_t k = 0; k < c.entries.size(); ++k) {  // menu order is index order
      EXPECT_EQ(options.actions()[k], menu.entry(c.entries[k]));
    }
    for (int i : c.entries) {
      const bool listed = c.drivers.count(i) != 0;
      EXPECT_EQ(menu.entry(i)->isEnabled(), listed) << i;
      EXPECT_EQ(menu.entry(i)->text(),
                listed ? QStringLiteral("Test Kamerası 320x240") : QStringLiteral("<none>"));
    }
  }
}

TEST(EnumerateCaptureDrivers, WithoutCamerasTheMenuKeepsNone) {
  // Neither devices nor test indices: describe() answers nothing for any index, and the
  // placeholder keeps its text and stays disabled.
  const PlatformSources none(false);
  const ScopedCaptureSources scope(none);
  QMenu options;
  DriverMenu menu(&options);
  EXPECT_EQ(EnumerateCaptureDrivers(menu), 0);
  EXPECT_EQ(menu.entry(0)->text(), "<none>");
  EXPECT_FALSE(menu.entry(0)->isEnabled());
}

class CaptureLayer : public ::testing::Test {
 protected:
  // Declared before scope_, because members are destroyed in reverse order and the override must
  // end while the sources still exist. With devices off, index 0 is the test pattern on any
  // machine.
  PlatformSources sources_{false, {0}};
  ScopedCaptureSources scope_{sources_};
  QWidget parent_;
};

TEST_F(CaptureLayer, ConnectStartsThePreviewAndReportsTheFrameSize) {
  CaptureWindow* window = CreateCaptureWindow(&parent_, "Kamera");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->geometry(), QRect(0, 0, 160, 120));
  // No driver is connected yet, so there is no frame to measure.
  EXPECT_EQ(window->imageSize(), std::nullopt);

  ASSERT_TRUE(ConnectCaptureDriver(window, 0));
  EXPECT_TRUE(window->previewing());
  EXPECT_EQ(window->previewRate(), 66);
  EXPECT_EQ(window->imageSize(), QSize(320, 240));
  EXPECT_EQ(window->size(), QSize(320, 240));  // fitted, with no camera window around it

  ASSERT_TRUE(window->copyFrame());
  // Read back from the clipboard itself, which is where a taken picture gets its image.
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(320, 240));

  EXPECT_TRUE(window->disconnectDriver());
  EXPECT_FALSE(window->previewing());
  // Disconnecting drops the last frame, so the size and the copy have nothing to work on, and a
  // second disconnect reports false.
  EXPECT_EQ(window->imageSize(), std::nullopt);
  EXPECT_FALSE(window->copyFrame());
  EXPECT_FALSE(window->disconnectDriver());
}

TEST_F(CaptureLayer, AFailedConnectStartsNothing) {
  CaptureWindow* window = CreateCaptureWindow(&parent_, "Kamera");
  ASSERT_NE(window, nullptr);
  // Index 4 is no test index and devices are off, so createSource returns null and no pipeline
  // comes about.
  EXPECT_FALSE(ConnectCaptureDriver(window, 4));  // no driver there
  EXPECT_FALSE(window->previewing());
  EXPECT_EQ(window->previewRate(), 0);
  // The window keeps the size it was created with, as there is no image to fit to.
  EXPECT_EQ(window->size(), QSize(160, 120));
}

TEST_F(CaptureLayer, AMissingDeviceDoesNotConnect) {
  // A device that is not there: the pipeline fails while starting.
  class Gone : public PlatformSources {
   public:
    // Devices are on and no index is a test index, so createSource makes a real v4l2src element.
    Gone() : PlatformSources(true) {}
    std::optional<DriverDescription> describe(int) const override {
      return DriverDescription{"Gone", "1.0"};
    }
  };
  const Gone gone;
  // Nested in the fixture's scope, this one hides the test pattern until the test ends.
  const ScopedCaptureSources scope(gone);
  CaptureWindow* window = CreateCaptureWindow(&parent_, "Kamera");
  ASSERT_NE(window, nullptr);
  // Relies on the machine having no usable /dev/video8. The element can be made, but it cannot
  // start.
  EXPECT_FALSE(window->connectDriver(8));
  EXPECT_FALSE(window->connected());
}

// A camera made from a pipeline description, e.g. one that ends after a few frames as an
// unplugged camera does.
class Described : public PlatformSources {
 public:
  // Only the pointer is kept, so the text must outlive the object, as string literals do.
  explicit Described(const char* description)
      : PlatformSources(false, {0}), description_(description) {}
  GstElement* createSource(int) const override {
    // TRUE gives the bin ghost pads for the unlinked pads inside, so it can be linked like the
    // built-in test pattern's bin.
    return gst_parse_bin_from_description(description_, TRUE, nullptr);
  }

 private:
  const char* description_;
};

TEST_F(CaptureLayer, ADeviceThatEndsBeforeItsFirstFrameDoesNotConnect) {
  // Zero buffers end the stream at once, so the connect fails for want of a first frame, although
  // the source itself was created.
  const Described ends("videotestsrc is-live=true num-buffers=0");
  const ScopedCaptureSources scope(ends);
  CaptureWindow* window = CreateCaptureWindow(&parent_, "Kamera");
  EXPECT_FALSE(ConnectCaptureDriver(window, 0));
  EXPECT_FALSE(window->connected());
}

TEST_F(CaptureLayer, ADeviceThatStopsLeavesNoCurrentFrame) {
  // Two buffers are enough for a successful connect, and then the stream ends as if the camera had
  // been unplugged.
  const Described stops(
      "videotestsrc is-live=true num-buffers=2 ! video/x-raw,width=320,height=240");
  const ScopedCaptureSources scope(stops);
  CaptureWindow* window = CreateCaptureWindow(&parent_, "Kamera");
  ASSERT_TRUE(ConnectCaptureDriver(window, 0));
  // currentFrame() pulls on each check, so the wait does not depend on the preview timer. Once the
  // pipeline counts as failed, the last frame is cleared and the wait ends, within 5 seconds at
  // most.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->currentFrame().isNull(); }, 5000));
  EXPECT_EQ(window->imageSize(), std::nullopt);
  EXPECT_FALSE(window->copyFrame());
  // Clearing the frame also stopped the timer, without any disconnect.
  EXPECT_FALSE(window->previewing());
}

TEST(V4l2Probe, OnlyVideoCaptureNodesAreDrivers) {
  EXPECT_EQ(V4l2DevicePath(3), "/dev/video3");
  // /dev/null can be opened but rejects the capability query, while the path below already fails
  // at open, so the two checks take different early returns.
  EXPECT_FALSE(ProbeV4l2Device("/dev/null").has_value());  // not a V4L2 node at all
  EXPECT_FALSE(ProbeV4l2Device("/no/such/device").has_value());
}

TEST(CaptureSetup, NoCaptureWindowConnectsNothing) {
  EXPECT_FALSE(ConnectCaptureDriver(nullptr, 0));
  // There is no result to check: the test passes if the call copes with a null window and returns.
  FitCaptureWindow(nullptr);
}

}  // namespace
}  // namespace camera
