#include "screens/notice_line.h"

#include <QTimer>
#include <algorithm>

#include "screens/design_names.h"
#include "toolkit/ui.h"

namespace screens {
namespace {
constexpr int kDesignWidth = 7380;  // twips
}  // namespace

NoticeTimer EventLoopTimer(QObject* context) {
  return [context](int ms, std::function<void()> expired) {
    QTimer::singleShot(ms, context, std::move(expired));
  };
}

NoticeLine::NoticeLine(QWidget* window) : QLabel(window), timer_(EventLoopTimer(this)) {
  setObjectName(names::kNotice);
  // The strip above the screens' first row of boxes, left of their buttons, is free on every
  // screen: the line covers nothing the user may be about to touch. Black on yellow, as the
  // captions are (19.6:1), in a font that fits the strip.
  toolkit::PlaceTwips(this, 240, 30, kDesignWidth, 495);
  setFont(toolkit::DesignFont(14, true));
  setFrameShape(QFrame::Box);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  toolkit::SetBackColor(this, toolkit::colour::kYellow);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  setAttribute(Qt::WA_TransparentForMouseEvents);  // a touch goes to what lies beneath
  hide();
}

void NoticeLine::say(const QString& text) {
  setText(QLatin1Char(' ') + text + QLatin1Char(' '));
  // A longer text widens the line over the buttons beside it (touches still reach them),
  // never past the window.
  const int room = parentWidget()->width() - x();
  resize(std::clamp(sizeHint().width(), toolkit::Px(kDesignWidth), std::max(room, 1)), height());
  show();
  raise();  // above the pick lists too
  const quint64 mine = ++shown_;
  timer_(kNoticeMs, [this, mine] {
    if (mine == shown_) hide();
  });
}

void NoticeLine::withdraw() {
  ++shown_;
  hide();
}

}  // namespace screens
