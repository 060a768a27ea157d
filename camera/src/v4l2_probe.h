// Asks a V4L2 device node what it is (VIDIOC_QUERYCAP). Only nodes that capture video
// count as capture drivers; the metadata nodes that USB cameras also create do not.
#pragma once

#include <optional>

#include "camera/capture_sources.h"

namespace camera {

// "/dev/video<index>".
QString V4l2DevicePath(int index);
// The card name and the driver version ("major.minor.patch") of a capture node.
std::optional<DriverDescription> ProbeV4l2Device(const QString& path);

}  // namespace camera
