/*
 * Opens a device node, queries its capabilities and turns the answer into a name and a version.
 * The result is empty when the node cannot be opened, does not answer or does not capture video.
 */
#include "v4l2_probe.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace camera {

QString V4l2DevicePath(int index) { return QStringLiteral("/dev/video%1").arg(index); }

std::optional<DriverDescription> ProbeV4l2Device(const QString& path) {
  const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  v4l2_capability cap{};
  int rc;
  do {
    // A signal may interrupt the call, which is then simply repeated.
    rc = ::ioctl(fd, VIDIOC_QUERYCAP, &cap);
  } while (rc < 0 && errno == EINTR);
  ::close(fd);
  if (rc < 0) return std::nullopt;
  // The capabilities field describes the whole physical device, device_caps this node alone. The
  // latter is filled only when the flag says so.
  const __u32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  if ((caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) == 0) {
    return std::nullopt;
  }
  // The card name is a fixed field that need not end in NUL.
  const char* card = reinterpret_cast<const char*>(cap.card);
  DriverDescription d;
  d.name = QString::fromUtf8(card, static_cast<int>(strnlen(card, sizeof cap.card)));
  // The version packs one byte per part: 0x060102 reads as 6.1.2.
  d.version = QStringLiteral("%1.%2.%3")
                  .arg((cap.version >> 16) & 0xff)
                  .arg((cap.version >> 8) & 0xff)
                  .arg(cap.version & 0xff);
  return d;
}

}  // namespace camera
