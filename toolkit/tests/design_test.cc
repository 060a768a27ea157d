// The builders of controls at their design places: names, places in twips, colours, the
// cursor and what each kind of control starts as.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "toolkit/click_label.h"
#include "toolkit/design.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace toolkit {
namespace {

const QRect kPixels(Px(2340), Px(540), Px(5145), Px(660));
constexpr Twips kPlace{2340, 540, 5145, 660};

TEST(DesignTest, EveryControlCarriesItsDesignNameAndPlace) {
  QWidget panel;
  const QList<QWidget*> made = {
      MakeTextBox(&panel, Indexed("Text0", 3), kPlace, 50),
      MakeLabel(&panel, Indexed("Label0", 3), " Gsm", kPlace),
      MakeClickLabel(&panel, Indexed("Label4", 0), " Ünvan", kPlace),
      MakeButton(&panel, Indexed("Cmd0", 1), "Yeni Kayıt", kPlace),
      MakeStepButton(&panel, Indexed("UpCmd0", 0), kPlace, Arrow::kUp),
  };
  const QStringList names = {"Text0(3)", "Label0(3)", "Label4(0)", "Cmd0(1)", "UpCmd0(0)"};
  for (int i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->objectName(), names[i]);
    EXPECT_EQ(made[i]->geometry(), kPixels) << names[i].toStdString();
    EXPECT_EQ(made[i]->parentWidget(), &panel);
  }
}

TEST(DesignTest, EachKindStartsAsTheDesignDrawsIt) {
  QWidget panel;
  TextBox* box = MakeTextBox(&panel, "Text1(0)", kPlace, 50);
  EXPECT_EQ(box->maxLength(), 50);
  EXPECT_EQ(box->backColor(), colour::kWhite);

  QLabel* label = MakeLabel(&panel, "Label1(0)", " Stok Kod", kPlace);
  EXPECT_EQ(label->text(), " Stok Kod");
  EXPECT_EQ(label->frameShape(), QFrame::Box);
  EXPECT_EQ(BackColor(label), colour::kYellow);

  QPushButton* button = MakeButton(&panel, "Cmd1(1)", "Kaydet", kPlace);
  EXPECT_EQ(button->text(), "Kaydet");
  EXPECT_EQ(BackColor(button), colour::kYellow);
  EXPECT_EQ(button->cursor().hotSpot(), QPoint(5, 0)) << "pointing hand";

  QPushButton* step = MakeStepButton(&panel, "UpCmd1(1)", kPlace, Arrow::kDown);
  EXPECT_TRUE(step->text().isEmpty());
  EXPECT_FALSE(step->icon().isNull());
  EXPECT_TRUE(step->isHidden()) << "hidden until a search shows its list";
}

TEST(DesignTest, AClickLabelReportsAClickReleasedInsideIt) {
  QWidget panel;
  ClickLabel* label = MakeClickLabel(&panel, "Label4(1)", " Stok Adı", kPlace);
  panel.show();
  QSignalSpy clicks(label, &ClickLabel::clicked);
  QTest::mouseClick(label, Qt::LeftButton);
  QTest::mouseClick(label, Qt::RightButton);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace toolkit
