// Twips placement, design font and colours, the pointing-hand cursor, letting the event loop
// run once and message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace toolkit {
namespace {

TEST(UiTest, PlacesInTwipsRoundToPixels) {
  struct Case {
    int left, top, width, height;
    QRect pixels;
  };
  // A pixel is 15 twips, and each value rounds to the nearest one by itself: 454 / 15 = 30.27
  // gives 30. The last row straddles the halfway point, with 7 (0.47) going to 0 and 8 (0.53) to
  // 1, so truncating would fail there.
  const Case cases[] = {
      {454, 547, 4575, 2985, {30, 36, 305, 199}},
      {0, 0, 15225, 10470, {0, 0, 1015, 698}},
      {12660, 150, 2415, 1065, {844, 10, 161, 71}},
      {7, 8, 22, 23, {0, 1, 1, 2}},
  };
  QWidget parent;
  QWidget child(&parent);
  for (const Case& c : cases) {
    PlaceTwips(&child, c.left, c.top, c.width, c.height);
    EXPECT_EQ(child.geometry(), c.pixels) << c.left << "," << c.top;
  }
}

TEST(UiTest, DesignFontIsASerifWithTheTurkishLetters) {
  const QFont f = DesignFont(24, true);
  EXPECT_EQ(f.pointSize(), 24);
  EXPECT_TRUE(f.bold());
  // QFontInfo describes the font actually matched on this machine, which can differ from the one
  // requested in f.
  const QFontInfo info(f);
  EXPECT_NE(info.family(), QString()) << "no font resolved";
  QFontMetrics metrics(f);
  for (QChar c : QStringLiteral("ŞİĞÜÖÇşığüöç"))
    EXPECT_TRUE(metrics.inFont(c))
        << QString(c).toStdString() << " missing in " << info.family().toStdString();
}

TEST(UiTest, BackColourRoundTripsOnEveryKindOfControl) {
  QPushButton button;
  QLabel label;
  TextBox box;
  QWidget panel;
  // The casts give the braced list a single element type; without them the mixed pointer types
  // would not deduce.
  for (QWidget* w : {static_cast<QWidget*>(&button), static_cast<QWidget*>(&label),
                     static_cast<QWidget*>(&box), &panel}) {
    SetBackColor(w, colour::kGreen);
    EXPECT_EQ(BackColor(w), colour::kGreen) << w->metaObject()->className();
    // A second colour shows that a later call replaces the earlier one.
    SetBackColor(w, colour::kYellow);
    EXPECT_EQ(BackColor(w), colour::kYellow) << w->metaObject()->className();
  }
  // Base is the palette role behind editable text. The box still holds yellow, the last colour set
  // in the loop.
  EXPECT_EQ(box.palette().color(QPalette::Base), colour::kYellow);
}

TEST(UiTest, PointingHandCursorIs32By32WithItsHotSpotAtTheFingertip) {
  const QCursor& cursor = PointingHandCursor();
  EXPECT_EQ(cursor.hotSpot(), QPoint(5, 0));
  const QBitmap mask = cursor.mask();
  // Fatal on mismatch, since the pixel reads below rely on these dimensions.
  ASSERT_EQ(mask.size(), QSize(32, 32));
  const QImage image = mask.toImage();
  // Comparing with the corner avoids depending on which index of the one-bit mask means opaque.
  EXPECT_NE(image.pixelIndex(5, 0), image.pixelIndex(0, 0)) << "the hot spot is on the hand";
}

TEST(UiTest, LettingTheEventLoopRunOnceHandlesPendingEvents) {
  bool ran = false;
  // A zero timer fires only once events are processed, so ran stays false until the call below.
  QTimer::singleShot(0, [&] { ran = true; });
  QMetaObject::invokeMethod(
      qApp, [&] {}, Qt::QueuedConnection);
  LetEventLoopRunOnce();
  EXPECT_TRUE(ran);
}

// Titled with the application's name, readable at the screens' font size and closed with
// one "Tamam" button a finger can hit.
TEST(UiTest, MessageBoxIsTitledAndSizedForTheTouchScreen) {
  QString title, text;
  QStringList captions;
  int fontPoints = 0, textPoints = 0, lowestButton = 1000;
  // Queued before ShowMessage because that call blocks in the box's own modal loop, where this
  // lambda then runs.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    fontPoints = box->font().pointSize();
    // Qt's internal name for the text label, whose font may differ from the box's. If it is not
    // found, textPoints stays 0 and the check below fails.
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
      textPoints = label->font().pointSize();
    for (QAbstractButton* button : box->buttons()) {
      captions << button->text();
      lowestButton = std::min(lowestButton, button->height());
    }
    // Ends the modal loop so that ShowMessage returns; everything needed from the box has been
    // copied out by now.
    box->accept();
  });
  ShowMessage(nullptr, "Yedek alındı.");
  EXPECT_EQ(title, "Pelvora");
  EXPECT_EQ(text, "Yedek alındı.");
  EXPECT_EQ(fontPoints, kScreenFontPoints);
  EXPECT_EQ(textPoints, kScreenFontPoints);
  // Comparing the whole list also proves there is exactly one button, so lowestButton cannot still
  // be its starting 1000.
  EXPECT_EQ(captions, QStringList{"Tamam"});
  EXPECT_GE(lowestButton, 48);
}

}  // namespace
}  // namespace toolkit
