#include "movement_panel.h"

#include <QLabel>
#include <QPushButton>

#include "movement_grid.h"
#include "movement_save.h"
#include "movements/design_names.h"
#include "toolkit/click_label.h"
#include "toolkit/design.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

using toolkit::Twips;

toolkit::ClickLabel* MakeLabel(QWidget* panel, int i, const QString& caption, const QColor& back,
                               Twips place,
                               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  toolkit::ClickLabel* l = toolkit::MakeClickLabel(panel, names::Label(i), caption, place);
  l->setAlignment(align);
  toolkit::SetBackColor(l, back);
  return l;
}

// The account and item boxes hold a whole CariUnvan / StokAd (100 characters), as the
// movement row stores them; the number boxes 50.
toolkit::TextBox* MakeBox(QWidget* panel, int i, Twips place, bool number) {
  toolkit::TextBox* b = toolkit::MakeTextBox(panel, names::Box(i), place, number ? 50 : 100);
  if (number) {
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    b->setText(QStringLiteral("0 "));
    b->setEnabled(false);
  } else {
    b->setLocked(true);  // filled by the take only
  }
  return b;
}

// The screen's buttons take no focus: a tap leaves the focus, and the keyboard's target, in
// the box that had it.
QPushButton* MakeButton(QWidget* panel, const QString& name, const QString& caption, Twips place) {
  QPushButton* c = toolkit::MakeButton(panel, name, caption, place);
  c->setFocusPolicy(Qt::NoFocus);
  return c;
}

}  // namespace

MovementPanel BuildMovementPanel(QWidget* panel, store::DataSource& dataStokHar,
                                 const QString& applicationFolder) {
  using namespace toolkit::colour;
  MovementPanel m;
  m.label[kAccountSelector] =
      MakeLabel(panel, kAccountSelector, QStringLiteral(" Ünvan"), kGreen, {240, 540, 2055, 660});
  m.box[kAccountBox] = MakeBox(panel, kAccountBox, {2340, 540, 5145, 660}, false);
  m.label[kItemSelector] =
      MakeLabel(panel, kItemSelector, QStringLiteral(" Stok Adı"), kYellow, {240, 1290, 2055, 660});
  m.box[kItemBox] = MakeBox(panel, kItemBox, {2340, 1290, 5145, 660}, false);
  m.label[4] = MakeLabel(panel, 4, QStringLiteral(" Maliyet"), kYellow, {240, 2010, 2055, 660});
  m.box[kCostBox] = MakeBox(panel, kCostBox, {2370, 2010, 2535, 660}, true);
  m.label[2] = MakeLabel(panel, 2, QStringLiteral(" Fiyat"), kYellow, {7680, 1290, 2055, 660});
  m.box[kPriceBox] = MakeBox(panel, kPriceBox, {9780, 1290, 2535, 660}, true);
  m.label[3] = MakeLabel(panel, 3, QStringLiteral(" Miktar"), kYellow, {7680, 2010, 2055, 660});
  m.box[kQuantityBox] = MakeBox(panel, kQuantityBox, {9780, 2010, 2535, 660}, true);
  m.label[6] = MakeLabel(panel, 6, QStringLiteral("Tutar"), kYellow, {12510, 1290, 2535, 660},
                         Qt::AlignCenter);
  m.label[kAmountLabel] = MakeLabel(panel, kAmountLabel, QStringLiteral("0 "), kWhite,
                                    {12510, 2010, 2535, 660}, Qt::AlignRight | Qt::AlignVCenter);
  for (int i : {kAccountSelector, kItemSelector})
    m.label[i]->setCursor(toolkit::PointingHandCursor());

  m.kind = MakeButton(panel, names::kKind, QStringLiteral("Satış"), {240, 3030, 2055, 1155});
  m.kind->unsetCursor();  // the toggle keeps the window's cursor
  m.picture = new QLabel(panel);
  m.picture->setObjectName(names::kPicture);
  toolkit::SetBackColor(m.picture, kWhite);
  toolkit::PlaceTwips(m.picture, 12240, 2760, 2805, 2505);

  // The grid reaches down over the keyboard's place (the keyboard covers it while shown),
  // so that rows a fingertip high still show seven at a time.
  m.grid = new MovementGrid(dataStokHar, applicationFolder, panel);
  toolkit::PlaceTwips(m.grid, 240, 5340, 14805, kGridHeightTwips);

  m.save = MakeButton(panel, names::kSave, QStringLiteral("Kaydet"), {7680, 150, 2415, 1065});
  m.deleteRow =
      MakeButton(panel, names::kDeleteRow, QStringLiteral("Satır Sil"), {10170, 150, 2415, 1065});
  for (QPushButton* c : {m.save, m.deleteRow}) c->setEnabled(false);
  return m;
}

MovementLine ReadMovementLine(const MovementPanel& panel, bool sale) {
  return {panel.box[kAccountBox]->text(),
          panel.box[kItemBox]->text(),
          panel.box[kQuantityBox]->text(),
          panel.box[kPriceBox]->text(),
          panel.box[kCostBox]->text(),
          panel.label[kAmountLabel]->text(),
          sale};
}

}  // namespace movements
