/*
 * Turns a source element into a playing GStreamer pipeline and hands out its frames as images that
 * own their pixels. Start builds the chain and polls until one frame decodes; that frame is kept
 * in first_, so pullLatest delivers only what follows it. Both check the bus through watchBus
 * before pulling, and one error or end of stream sets failed_, which ends delivery for good.
 */
#include "capture_pipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

namespace camera {
namespace {

// Frames arrive as 32-bit pixels laid out as QImage::Format_RGB32 expects in memory.
const char* SinkFormat() { return G_BYTE_ORDER == G_LITTLE_ENDIAN ? "BGRx" : "xRGB"; }

QImage ImageFromSample(GstSample* sample) {
  GstVideoInfo info;
  GstCaps* caps = gst_sample_get_caps(sample);
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  if (caps == nullptr || buffer == nullptr || !gst_video_info_from_caps(&info, caps)) return {};
  GstVideoFrame frame;
  if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return {};
  // The view borrows the mapped memory and takes the plane's own stride, since rows may be padded
  // beyond width * 4 bytes.
  const QImage view(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                    GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                    GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGB32);
  QImage copy = view.copy();  // the buffer goes back to GStreamer below
  gst_video_frame_unmap(&frame);
  return copy;
}

bool HasFactory(const char* name) {
  GstElementFactory* factory = gst_element_factory_find(name);
  if (factory == nullptr) return false;
  gst_object_unref(factory);
  return true;
}

}  // namespace

bool CapturePipeline::PlatformReady() {
  // Runs once per process; a failed result is kept too, so later calls do not retry.
  static const bool ready = [] {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      g_clear_error(&error);
      return false;
    }
    return HasFactory("videoconvert") && HasFactory("appsink");
  }();
  return ready;
}

std::unique_ptr<CapturePipeline> CapturePipeline::Start(GstElement* source,
                                                        std::chrono::milliseconds wait) {
  if (source == nullptr) return nullptr;
  // Sinking a floating source gives this function a reference it can drop on the early exit, or
  // after the bin has taken its own.
  gst_object_ref_sink(source);
  if (!PlatformReady()) {
    gst_object_unref(source);
    return nullptr;
  }
  GstElement* pipeline = gst_pipeline_new("capture");
  GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
  GstElement* sink = gst_element_factory_make("appsink", nullptr);
  gst_bin_add_many(GST_BIN(pipeline), source, convert, sink, nullptr);
  gst_object_unref(source);  // the bin holds it now
  GstCaps* caps =
      gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, SinkFormat(), nullptr);
  // Only the newest frame matters; the preview drops the rest.
  g_object_set(sink, "caps", caps, "max-buffers", 1u, "drop", TRUE, "sync", FALSE, nullptr);
  gst_caps_unref(caps);

  // From here each early return destroys `result`, which stops and releases the pipeline with its
  // elements.
  std::unique_ptr<CapturePipeline> result(new CapturePipeline(pipeline, sink));
  if (!gst_element_link_many(source, convert, sink, nullptr)) return nullptr;
  if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    return nullptr;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Each pass blocks for 50 ms at most, so bus errors are noticed quickly. With a wait of 120 ms
  // and no frames, passes start near 0, 50 and 100 ms and the call fails near 150 ms.
  while (std::chrono::steady_clock::now() < deadline) {
    if (!result->watchBus()) return nullptr;
    GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 50 * GST_MSECOND);
    if (sample == nullptr) continue;
    result->first_ = ImageFromSample(sample);
    gst_sample_unref(sample);
    if (!result->first_.isNull()) return result;
  }
  return nullptr;
}

CapturePipeline::CapturePipeline(GstElement* pipeline, GstElement* sink)
    : pipeline_(pipeline), sink_(sink) {}

CapturePipeline::~CapturePipeline() {
  // GStreamer requires the NULL state before the last reference goes; sink_ is only borrowed from
  // the pipeline and ends with it.
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  gst_object_unref(pipeline_);
}

bool CapturePipeline::watchBus() {
  if (failed_) return false;
  GstBus* bus = gst_element_get_bus(pipeline_);
  // Popping with a filter also discards the other queued messages, so they do not pile up on the
  // bus.
  GstMessage* message =
      gst_bus_pop_filtered(bus, static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
  gst_object_unref(bus);
  if (message == nullptr) return true;
  gst_message_unref(message);
  failed_ = true;
  return false;
}

QImage CapturePipeline::pullLatest() {
  if (!watchBus()) return {};
  // A zero timeout keeps the calling thread from waiting for a frame.
  GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), 0);
  if (sample == nullptr) return {};
  QImage image = ImageFromSample(sample);
  gst_sample_unref(sample);
  return image;
}

}  // namespace camera
