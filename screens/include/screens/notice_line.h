// A short line of news over the top edge of the open screen ("Kaydedildi.", a refused
// character): it shows at once, needs no tap, stays over the pick lists and goes by itself
// after kNoticeMs, or when the next notice takes its place. The waiting is done by a timer
// the deck is given, so tests expire it at will.
#pragma once

#include <QLabel>
#include <QString>
#include <functional>

namespace screens {

inline constexpr int kNoticeMs = 2000;

// The confirmations of the screens' saves.
inline const QString kSavedNotice = QStringLiteral("Kaydedildi.");
inline const QString kEditSavedNotice = QStringLiteral("Düzeltme kaydedildi.");

// Starts a wait of `ms` milliseconds that ends by calling `expired` once.
using NoticeTimer = std::function<void(int ms, std::function<void()> expired)>;
// The event loop's single-shot timer, owned by `context`.
NoticeTimer EventLoopTimer(QObject* context);

class NoticeLine : public QLabel {
  Q_OBJECT
 public:
  explicit NoticeLine(QWidget* window);

  void setTimer(NoticeTimer timer) { timer_ = std::move(timer); }
  // Shows `text` for kNoticeMs; a notice already showing gives way.
  void say(const QString& text);
  // Hides the line at once (the screen closed or another opened).
  void withdraw();

 private:
  NoticeTimer timer_;
  quint64 shown_ = 0;  // counts notices: an older notice's timer hides nothing
};

}  // namespace screens
