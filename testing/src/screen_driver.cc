/*
 * Builds a window with a live screen deck over a temporary shop folder, then turns a test's calls
 * into clicks, key taps and focus requests on it. Message boxes, questions and notice timers are
 * diverted into the driver's own lists, so nothing blocks and no test waits for real time. The two
 * hooks are shared by the whole program, so a second driver would take them from the first; keep
 * one alive at a time. Lookups by object name end the program when the control does not exist.
 */
#include "testing/screen_driver.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "screens/keyboard.h"
#include "screens/notice_line.h"
#include "screens/pick_list.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace shoptest {

ScreenDriver::ScreenDriver(const DataFiles& files, const std::vector<Installer>& installers)
    : folder_(files), window_(std::make_unique<QWidget>()) {
  // The hooks are set before the deck exists, so messages raised while it is built or its data
  // sources open are recorded too. They capture this, which is why the destructor has to remove
  // them.
  toolkit::SetMessageHook([this](const QString& text) { messages << text; });
  toolkit::SetQuestionHook([this](const QString& question) {
    questions << question;
    return answer;
  });
  window_->setObjectName(QStringLiteral("AnaMenu"));
  window_->setFont(toolkit::DesignFont(24));
  toolkit::PlaceTwips(window_.get(), 0, 0, 15240, 10455);
  deck_ = new screens::ScreenDeck(window_.get(), folder_.path());
  deck_->noticeLine().setTimer(
      [this](int, std::function<void()> expired) { noticeTimers_.push_back(std::move(expired)); });
  for (const Installer& install : installers) install(*deck_);
  deck_->openDataSources();
  window_->show();
  QApplication::setActiveWindow(window_.get());
  deck_->activate();
}

ScreenDriver::~ScreenDriver() {
  // The window goes first, while the hooks still record, so a message raised during teardown
  // cannot open a real box. The folder, a member, is removed only after this body ends.
  window_.reset();
  toolkit::SetMessageHook({});
  toolkit::SetQuestionHook({});
}

QString ScreenDriver::Notice() {
  const screens::NoticeLine& line = deck_->noticeLine();
  return line.isHidden() ? QString() : line.text().trimmed();
}

void ScreenDriver::ExpireNotices() {
  // The list is emptied before the callbacks run. A callback that starts another timer therefore
  // adds to the fresh list, without disturbing this loop, and that timer waits for the next call.
  for (const auto& expired : std::exchange(noticeTimers_, {})) expired();
}

void ScreenDriver::Open(screens::Screen screen) { deck_->open(screen); }

void ScreenDriver::Close() { deck_->closeButton(state().currentScreen)->click(); }

void ScreenDriver::Activate() { deck_->activate(); }

void ScreenDriver::Key(const QString& caption) {
  screens::Keyboard& keyboard = deck_->keyboard();
  // The space bar's key is looked up by its full caption, leading blank included.
  const QString shown = caption == QStringLiteral(" ") ? QStringLiteral(" Boşluk") : caption;
  if (const std::optional<int> key = keyboard.keyShowing(shown)) {
    keyboard.click(*key);
    return;
  }
  keyboard.typeText(caption);
}

void ScreenDriver::Type(const QString& text) {
  // Each step takes one UTF-16 unit, which covers the Turkish letters whole.
  for (const QChar c : text) Key(QString(c));
}

void ScreenDriver::Touch(const QString& boxName) { toolkit::RequestFocus(Box(boxName)); }

toolkit::TextBox* ScreenDriver::Box(const QString& name) {
  auto* box = control<toolkit::TextBox>(name);
  if (box == nullptr) qFatal("no text box named %s", qPrintable(name));
  return box;
}

QString ScreenDriver::Text(const QString& name) { return Box(name)->text(); }

bool ScreenDriver::Enabled(const QString& name) {
  QWidget* w = control(name);
  if (w == nullptr) qFatal("no control named %s", qPrintable(name));
  return w->isEnabled();
}

bool ScreenDriver::Shown(const QString& name) {
  QWidget* w = control(name);
  if (w == nullptr) qFatal("no control named %s", qPrintable(name));
  // isHidden looks at the control's own state; isVisible would also be false whenever a parent is
  // not shown.
  return !w->isHidden();
}

QStringList ScreenDriver::Entries(screens::PickList& list) {
  QStringList out;
  const QAbstractItemModel* model = list.model();
  for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, 0).data().toString();
  return out;
}

void ScreenDriver::Click(screens::PickList& list, int row) {
  const QModelIndex index = list.model()->index(row, 0);
  // The entry must be scrolled into view first, because visualRect is relative to the viewport and
  // a click outside it would miss the entry.
  list.scrollTo(index);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

void ScreenDriver::DoubleClick(screens::PickList& list, int row) {
  // A real double click begins with a single one, so its handlers run first. The index is fetched
  // again afterwards because they may have changed the list.
  Click(list, row);
  const QModelIndex index = list.model()->index(row, 0);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

}  // namespace shoptest
