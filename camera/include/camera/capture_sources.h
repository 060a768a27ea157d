// Where capture drivers come from: driver index i (0 to 8) is the V4L2 device /dev/video<i>
// when it can capture video; a test pattern (GStreamer's videotestsrc, 320x240 unless told)
// can stand at chosen indices instead. Tests replace the active sources with
// ScopedCaptureSources; with PELVORA_TEST_CAMERA=1 in the environment, index 0 is the test
// pattern for the whole run.
#pragma once

#include <QSize>
#include <QString>
#include <optional>
#include <set>

typedef struct _GstElement GstElement;

namespace camera {

struct DriverDescription {
  QString name;
  QString version;
};

class CaptureSources {
 public:
  virtual ~CaptureSources() = default;

  // Whether capture windows can be made at all (GStreamer with its converter and sink).
  virtual bool available() const;
  // The driver at `index`, or nothing when none is installed there.
  virtual std::optional<DriverDescription> describe(int index) const = 0;
  // A new (floating) source element for `index`, or nullptr.
  virtual GstElement* createSource(int index) const = 0;
};

class PlatformSources : public CaptureSources {
 public:
  // `devices`: probe /dev/video<i>. `testIndices`: indices served by the test pattern of
  // `testSize` instead.
  explicit PlatformSources(bool devices, std::set<int> testIndices = {},
                           QSize testSize = QSize(320, 240));

  std::optional<DriverDescription> describe(int index) const override;
  GstElement* createSource(int index) const override;

 private:
  bool devices_;
  std::set<int> testIndices_;
  QSize testSize_;
};

// The sources in force: the innermost ScopedCaptureSources, else the platform's.
const CaptureSources& ActiveCaptureSources();

class ScopedCaptureSources {
 public:
  explicit ScopedCaptureSources(const CaptureSources& sources);
  ~ScopedCaptureSources();
  ScopedCaptureSources(const ScopedCaptureSources&) = delete;
  ScopedCaptureSources& operator=(const ScopedCaptureSources&) = delete;

 private:
  const CaptureSources* previous_;
};

}  // namespace camera
