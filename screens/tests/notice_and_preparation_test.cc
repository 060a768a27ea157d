// The deck's line of news (shown at once, gone by its timer or with the screen, a newer
// notice outliving an older one's timer) and the screens' preparations (run once each, from
// the event loop, after the deck is told to start, under a busy cursor).
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "deck_fixture.h"
#include "screens/notice_line.h"

namespace screens {
namespace {

class NoticeLineTest : public DeckFixture {};

TEST_F(NoticeLineTest, ShowsAtOnceAboveTheListsAndGoesByItsTimer) {
  open(0);
  deck().cariList().show();
  deck().showNotice("Kaydedildi.");
  auto* line = find<QLabel>(names::kNotice);
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->isHidden());
  EXPECT_EQ(driver_.Notice(), "Kaydedildi.");
  // Above the list that covers the panel: the last of the window's children drawn.
  EXPECT_EQ(window()->children().last(), line);
  EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents));
  driver_.ExpireNotices();
  EXPECT_EQ(driver_.Notice(), "");
  EXPECT_TRUE(driver_.messages.isEmpty()) << "needs no tap";
}

TEST_F(NoticeLineTest, ANewerNoticeOutlivesTheOlderOnesTimerAndTheScreenTakesItAway) {
  open(1);
  deck().showNotice("Birinci");
  driver_.ExpireNotices();
  deck().showNotice("İkinci");
  // A timer of the first notice, had it run late, hides nothing of the second.
  std::function<void()> late;
  deck().noticeLine().setTimer([&](int ms, std::function<void()> expired) {
    EXPECT_EQ(ms, kNoticeMs);
    late = std::move(expired);
  });
  deck().showNotice("Üçüncü");
  std::function<void()> third = late;
  deck().showNotice("Dördüncü");
  third();
  EXPECT_FALSE(deck().noticeLine().isHidden());
  EXPECT_EQ(deck().noticeLine().text().trimmed(), "Dördüncü");
  closeButton(1)->click();
  EXPECT_TRUE(deck().noticeLine().isHidden());
}

TEST_F(NoticeLineTest, ALongNoticeWidensWithinTheWindow) {
  open(0);
  const QString text(200, QLatin1Char('M'));
  deck().showNotice(text);
  const QLabel& line = deck().noticeLine();
  EXPECT_LE(line.geometry().right(), window()->width());
  deck().showNotice("Kısa");
  EXPECT_GE(line.width(), line.sizeHint().width());
}

TEST_F(NoticeLineTest, PreparationsRunOnceFromTheEventLoopUnderABusyCursor) {
  std::vector<int> ran;
  std::vector<bool> busy;
  for (int i = 0; i < 3; ++i) {
    deck().addPreparation([&, i] {
      ran.push_back(i);
      busy.push_back(QApplication::overrideCursor() &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor);
      if (i == 1) throw store::StoreError("okunamıyor");  // a failing step stops nothing
    });
  }
  EXPECT_FALSE(deck().prepared());
  bool done = false;
  deck().prepareAhead([&] { done = true; });
  EXPECT_TRUE(ran.empty()) << "nothing runs before the event loop does";
  for (int turn = 0; turn < 10 && !done; ++turn) QCoreApplication::processEvents();
  EXPECT_TRUE(done);
  EXPECT_TRUE(deck().prepared());
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(busy, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  deck().prepareAhead();  // once only
  QCoreApplication::processEvents();
  EXPECT_EQ(ran.size(), 3u);
  EXPECT_TRUE(driver_.messages.isEmpty());

  // An opening runs its screens' hooks under the busy cursor too.
  bool openedBusy = false;
  deck().addOpenHook([&](Screen) {
    openedBusy =
        QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
  });
  open(1);
  EXPECT_TRUE(openedBusy);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace screens
