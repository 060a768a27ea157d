// Focus requests: handlers of the box losing and the box gaining the focus run before the
// request returns, in an active or inactive window, exactly once; a hidden or disabled box
// refuses the request and nothing runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "toolkit/text_box.h"

namespace toolkit {
namespace {

class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    for (auto* box : {&a_, &b_, &c_}) {
      layout->addWidget(box);
      const QString name = box == &a_ ? "a" : box == &b_ ? "b" : "c";
      box->onGotFocus([this, name] { log_ << "got " + name; });
      box->onLostFocus([this, name] { log_ << "lost " + name; });
    }
    layout->addWidget(&button_);
    window_.show();
  }
  void TearDown() override {
    // Leave no focus record behind for the next test's window.
    RequestFocus(&button_);
  }
  void activate() {
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(window_.isActiveWindow());
  }

  QWidget window_;
  TextBox a_{&window_}, b_{&window_}, c_{&window_};
  QPushButton button_{"OK", &window_};
  QStringList log_;
};

TEST_F(FocusTest, RequestRunsLostThenGotBeforeReturningInAnInactiveWindow) {
  ASSERT_FALSE(window_.isActiveWindow());
  ASSERT_TRUE(RequestFocus(&a_));
  EXPECT_EQ(log_, QStringList{"got a"});
  ASSERT_TRUE(RequestFocus(&b_));
  EXPECT_EQ(log_, (QStringList{"got a", "lost a", "got b"}));
  EXPECT_EQ(TextBox::focused(), &b_);
}

TEST_F(FocusTest, RequestRunsEachHandlerOnceInAnActiveWindow) {
  activate();  // the platform may hand the focus to the first box here
  ASSERT_TRUE(RequestFocus(&b_));
  log_.clear();
  ASSERT_TRUE(RequestFocus(&c_));
  EXPECT_EQ(log_, (QStringList{"lost b", "got c"}));
  EXPECT_TRUE(c_.hasFocus());
}

TEST_F(FocusTest, ActivationAfterARequestRunsNothingMore) {
  ASSERT_TRUE(RequestFocus(&b_));
  activate();
  EXPECT_EQ(log_, QStringList{"got b"});
  EXPECT_TRUE(b_.hasFocus());
}

TEST_F(FocusTest, RequestOnTheFocusedBoxRunsNothing) {
  ASSERT_TRUE(RequestFocus(&a_));
  ASSERT_TRUE(RequestFocus(&a_));
  EXPECT_EQ(log_, QStringList{"got a"});
}

TEST_F(FocusTest, HiddenOrDisabledBoxRefusesAndNothingRuns) {
  ASSERT_TRUE(RequestFocus(&a_));
  b_.hide();
  c_.setEnabled(false);
  EXPECT_FALSE(RequestFocus(&b_));
  EXPECT_FALSE(RequestFocus(&c_));
  EXPECT_FALSE(RequestFocus(nullptr));
  EXPECT_EQ(log_, QStringList{"got a"});
  EXPECT_EQ(TextBox::focused(), &a_);
}

TEST_F(FocusTest, BoxInAHiddenWindowRefuses) {
  window_.hide();
  EXPECT_FALSE(RequestFocus(&a_));
  EXPECT_TRUE(log_.isEmpty());
}

TEST_F(FocusTest, UserClickMovesTheFocusWithHandlers) {
  activate();
  ASSERT_TRUE(RequestFocus(&a_));
  log_.clear();
  QTest::mouseClick(&b_, Qt::LeftButton);
  EXPECT_EQ(log_, (QStringList{"lost a", "got b"}));
  QTest::mouseClick(&button_, Qt::LeftButton);
  EXPECT_EQ(log_, (QStringList{"lost a", "got b", "lost b"}));
  EXPECT_EQ(TextBox::focused(), nullptr);
}

TEST_F(FocusTest, DisablingTheWindowForAMomentKeepsTheFocus) {
  activate();
  ASSERT_TRUE(RequestFocus(&a_));
  window_.setEnabled(false);
  window_.setEnabled(true);
  EXPECT_EQ(log_, QStringList{"got a"});
  EXPECT_EQ(TextBox::focused(), &a_);
}

TEST_F(FocusTest, HandlersMayReadTheNewFocusState) {
  TextBox* focusedInGot = nullptr;
  c_.onGotFocus([&] { focusedInGot = TextBox::focused(); });
  ASSERT_TRUE(RequestFocus(&c_));
  EXPECT_EQ(focusedInGot, &c_);
}

}  // namespace
}  // namespace toolkit
