// One running capture connection: source -> videoconvert -> appsink, frames as 32-bit RGB.
// Start waits until the pipeline plays and the first frame (hence the frame size) has
// arrived, or fails on a device error, end of stream or time-out. Used on one thread only;
// frames are pulled, never pushed.
#pragma once

#include <QImage>
#include <chrono>
#include <memory>

typedef struct _GstElement GstElement;

namespace camera {

class CapturePipeline {
 public:
  // Takes `source` (floating or owned; released on failure). nullptr on failure.
  static std::unique_ptr<CapturePipeline> Start(GstElement* source, std::chrono::milliseconds wait);
  ~CapturePipeline();
  CapturePipeline(const CapturePipeline&) = delete;
  CapturePipeline& operator=(const CapturePipeline&) = delete;

  // The newest frame since the last pull, or a null image when none came. After a device
  // error the pipeline stops delivering (failed() turns true).
  QImage pullLatest();
  QImage firstFrame() const { return first_; }
  bool failed() const { return failed_; }

  // Initialises GStreamer once; false when it or the converter and sink are missing.
  static bool PlatformReady();

 private:
  CapturePipeline(GstElement* pipeline, GstElement* sink);
  bool watchBus();  // false on error or end of stream

  GstElement* pipeline_;
  GstElement* sink_;
  QImage first_;
  bool failed_ = false;
};

}  // namespace camera
