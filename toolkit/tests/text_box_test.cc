// Text boxes: change handlers run inside the assignment and only for a real change; the
// maximum length cuts; a failing handler stops its caller; typed changes run in the seam.
#include <gtest/gtest.h>

#include <QTest>
#include <stdexcept>

#include "toolkit/handler_seam.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace toolkit {
namespace {

TEST(TextBoxTest, ChangeHandlerRunsInsideTheAssignmentOnlyForARealChange) {
  TextBox box;
  int runs = 0;
  QString seen;
  box.onChange([&] {
    ++runs;
    seen = box.text();
  });
  box.setText("ABC");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, "ABC");
  box.setText("ABC");
  EXPECT_EQ(runs, 1) << "the same text runs nothing";
  box.setText("");
  EXPECT_EQ(runs, 2);
  box.setText("");
  EXPECT_EQ(runs, 2);
}

TEST(TextBoxTest, HandlersRunInTheOrderAdded) {
  TextBox box;
  QString order;
  box.onChange([&] { order += "a"; });
  box.onChange([&] { order += "b"; });
  box.setText("x");
  EXPECT_EQ(order, "ab");
}

TEST(TextBoxTest, MaximumLengthCutsBeforeComparing) {
  TextBox box;
  box.setMaxLength(5);
  int runs = 0;
  box.onChange([&] { ++runs; });
  box.setText("ABCDEFGH");
  EXPECT_EQ(box.text(), "ABCDE");
  EXPECT_EQ(runs, 1);
  box.setText("ABCDEXYZ");  // cut to the text it already holds
  EXPECT_EQ(box.text(), "ABCDE");
  EXPECT_EQ(runs, 1);
}

TEST(TextBoxTest, AssignmentsInsideAHandlerRunTheirHandlersAtOnce) {
  TextBox first, second;
  QStringList log;
  first.onChange([&] {
    log << "first:" + first.text();
    second.setText(first.text() + "!");
    log << "after second";
  });
  second.onChange([&] { log << "second:" + second.text(); });
  first.setText("A");
  EXPECT_EQ(log, (QStringList{"first:A", "second:A!", "after second"}));
}

TEST(TextBoxTest, AHandlerThatRewritesItsOwnBoxSettles) {
  TextBox box;
  box.onChange([&] { box.setText(box.text().toUpper()); });
  box.setText("abc");
  EXPECT_EQ(box.text(), "ABC");
}

TEST(TextBoxTest, AFailingHandlerStopsTheCallerOfTheAssignment) {
  TextBox box;
  box.onChange([] { throw std::runtime_error("record not found"); });
  bool reachedNextStep = false;
  QStringList shown;
  SetMessageHook([&](const QString& text) { shown << text; });
  RunInHandlerSeam(nullptr, [&] {
    box.setText("X");
    reachedNextStep = true;
  });
  SetMessageHook({});
  EXPECT_FALSE(reachedNextStep);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("record not found")) << shown[0].toStdString();
  EXPECT_EQ(box.text(), "X");
}

TEST(TextBoxTest, TypedChangesRunTheHandlersAndReportFailures) {
  TextBox box;
  box.show();
  QStringList shown;
  SetMessageHook([&](const QString& text) { shown << text; });
  int runs = 0;
  box.onChange([&] {
    ++runs;
    if (box.text() == "AB") throw std::runtime_error("not written");
  });
  QTest::keyClicks(&box, "AB");
  SetMessageHook({});
  EXPECT_EQ(runs, 2);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], "Beklenmeyen bir hata oluştu: not written");
}

TEST(TextBoxTest, LockedBoxKeepsItsTextFromTypingButNotFromCode) {
  TextBox box;
  box.show();
  box.setLocked(true);
  QTest::keyClicks(&box, "AB");
  EXPECT_EQ(box.text(), "");
  box.setText("CD");
  EXPECT_EQ(box.text(), "CD");
}

// A wrapping box shows a stored line break as a new line, whichever of CR LF, LF or CR it
// is, and keeps the text itself as it was given.
TEST(TextBoxTest, AWrappingBoxBreaksTheLineAtStoredLineBreaks) {
  const struct {
    QString text;
    QStringList lines;
  } cases[] = {
      {"No:5\r\nKat:2", {"No:5", "Kat:2"}}, {"Cad.\r\nNo:5\r\nKat:2", {"Cad.", "No:5", "Kat:2"}},
      {"No:5\nKat:2", {"No:5", "Kat:2"}},   {"No:5\rKat:2", {"No:5", "Kat:2"}},
      {"No:5\r\n", {"No:5", ""}},           {"No:5 Kat:2", {"No:5 Kat:2"}},
  };
  TextBox box;
  box.setWrapping(true);
  box.resize(400, 200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    box.setText(c.text);
    EXPECT_EQ(box.text(), c.text);
    EXPECT_EQ(box.shownLines(), c.lines);
  }
}

}  // namespace
}  // namespace toolkit
