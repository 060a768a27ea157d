// The handler seam of the screens: a failing handler stops at the failing step and shows
// the store's Turkish message (or says something unexpected happened), also for the
// handlers the toolkit starts by itself once the seam is installed.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <stdexcept>

#include "screens/run_handler.h"
#include "store/store_error.h"
#include "toolkit/handler_seam.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace screens {
namespace {

class RunHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit::SetMessageHook([this](const QString& text) { shown_ << text; });
  }
  void TearDown() override {
    toolkit::SetMessageHook({});
    toolkit::InstallHandlerSeam(nullptr);
  }
  QStringList shown_;
};

TEST_F(RunHandlerTest, StopsAtTheFailingStepAndShowsTheMessage) {
  QStringList steps;
  RunHandler(nullptr, [&] {
    steps << "1";
    throw store::StoreError("Kayıt değiştirilemedi.");
    steps << "2";
  });
  RunHandler(nullptr, [&] { throw std::runtime_error("disk"); });
  RunHandler(nullptr, [&] { steps << "ok"; });
  EXPECT_EQ(steps, (QStringList{"1", "ok"}));
  ASSERT_EQ(shown_.size(), 2);
  EXPECT_EQ(shown_[0], "Kayıt değiştirilemedi.");
  EXPECT_TRUE(shown_[1].contains("disk"));
}

TEST_F(RunHandlerTest, AFailingChangeHandlerStopsTheCallerOfTheAssignment) {
  toolkit::TextBox box;
  box.onChange([] { throw store::StoreError("Kayıt bulunamadı."); });
  bool reachedNextStep = false;
  RunHandler(nullptr, [&] {
    box.setText("X");
    reachedNextStep = true;
  });
  EXPECT_FALSE(reachedNextStep);
  EXPECT_EQ(shown_, QStringList{"Kayıt bulunamadı."});
  EXPECT_EQ(box.text(), "X");
}

TEST_F(RunHandlerTest, InstalledItCarriesTheStoresMessageOfATypedChange) {
  InstallRunHandlerAsSeam();
  toolkit::TextBox box;
  box.show();
  int runs = 0;
  box.onChange([&] {
    ++runs;
    if (box.text() == "AB") throw store::StoreError("Yazılamadı.");
  });
  QTest::keyClicks(&box, "AB");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(shown_, QStringList{"Yazılamadı."});
}

}  // namespace
}  // namespace screens
