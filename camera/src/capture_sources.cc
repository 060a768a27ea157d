/*
 * Decides which capture devices exist and builds the GStreamer source element for a driver index,
 * from either a V4L2 node or a generated test pattern. Test indices are consulted before devices,
 * so an index in that set hides the device node of the same number. Callers get their sources from
 * ActiveCaptureSources, which prefers a scoped override to the two built-in sets. The override is
 * one process-wide pointer, read and written without a lock.
 */
#include "camera/capture_sources.h"

#include <gst/gst.h>

#include <cstdlib>
#include <cstring>

#include "capture_pipeline.h"
#include "v4l2_probe.h"

namespace camera {
namespace {

// videotestsrc as a live camera of a fixed frame size, wrapped in a bin with one src pad.
GstElement* MakeTestPattern(QSize size) {
  GstElement* bin = gst_bin_new(nullptr);
  GstElement* test = gst_element_factory_make("videotestsrc", nullptr);
  GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
  if (bin == nullptr || test == nullptr || filter == nullptr) {
    // New elements carry a floating reference. Sinking it first turns it into an owned one, which
    // the unref then releases.
    for (GstElement* e : {bin, test, filter}) {
      if (e != nullptr) gst_object_unref(gst_object_ref_sink(e));
    }
    return nullptr;
  }
  g_object_set(test, "is-live", TRUE, nullptr);
  GstCaps* caps =
      gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, size.width(), "height", G_TYPE_INT,
                          size.height(), "framerate", GST_TYPE_FRACTION, 15, 1, nullptr);
  g_object_set(filter, "caps", caps, nullptr);
  gst_caps_unref(caps);
  gst_bin_add_many(GST_BIN(bin), test, filter, nullptr);
  gst_element_link(test, filter);
  // The ghost pad holds its own reference to the filter's pad, so the one obtained here is given
  // back below.
  GstPad* pad = gst_element_get_static_pad(filter, "src");
  gst_element_add_pad(bin, gst_ghost_pad_new("src", pad));
  gst_object_unref(pad);
  return bin;
}

const CaptureSources* scopedSources = nullptr;

bool TestCameraRequested() {
  const char* value = std::getenv("PELVORA_TEST_CAMERA");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

bool CaptureSources::available() const { return CapturePipeline::PlatformReady(); }

PlatformSources::PlatformSources(bool devices, std::set<int> testIndices, QSize testSize)
    : devices_(devices), testIndices_(std::move(testIndices)), testSize_(testSize) {}

std::optional<DriverDescription> PlatformSources::describe(int index) const {
  if (testIndices_.count(index) != 0) {
    const QString size = QStringLiteral("%1x%2").arg(testSize_.width()).arg(testSize_.height());
    return DriverDescription{QStringLiteral("Test Kamerası"), size};
  }
  if (!devices_) return std::nullopt;
  return ProbeV4l2Device(V4l2DevicePath(index));
}

GstElement* PlatformSources::createSource(int index) const {
  // Checked ahead of both branches, since each of them makes GStreamer elements.
  if (!CapturePipeline::PlatformReady()) return nullptr;
  if (testIndices_.count(index) != 0) return MakeTestPattern(testSize_);
  if (!devices_) return nullptr;
  GstElement* source = gst_element_factory_make("v4l2src", nullptr);
  if (source == nullptr) return nullptr;
  g_object_set(source, "device", V4l2DevicePath(index).toLocal8Bit().constData(), nullptr);
  return source;
}

const CaptureSources& ActiveCaptureSources() {
  if (scopedSources != nullptr) return *scopedSources;
  // Both sets are built once, but the environment is read on each unscoped call, so a change of
  // the variable takes effect at the next one.
  static const PlatformSources devices(true);
  static const PlatformSources withTestCamera(true, {0});
  return TestCameraRequested() ? withTestCamera : devices;
}

// Scopes nest by remembering the pointer they replace, so they must end in reverse order of
// creation. The sources are held by address and must outlive the scope.
ScopedCaptureSources::ScopedCaptureSources(const CaptureSources& sources)
    : previous_(scopedSources) {
  scopedSources = &sources;
}

ScopedCaptureSources::~ScopedCaptureSources() { scopedSources = previous_; }

}  // namespace camera
