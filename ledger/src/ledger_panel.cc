/*
 * Creates the controls of the panel and returns plain pointers to them. It sets only their
 * starting state; the texts, the clicks and the later enabling are handled by the screen that uses
 * the struct.
 */
#include "ledger_panel.h"

#include <QLabel>
#include <QPushButton>

#include "ledger/design_names.h"
#include "statement_grid.h"
#include "toolkit/design.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace ledger {
namespace {

using toolkit::Twips;

// The screen's buttons take no focus: a tap leaves the focus, and the keyboard's target, in
// the box that had it.
QPushButton* MakeButton(QWidget* panel, const QString& name, const QString& caption, Twips place) {
  // The shared helper makes the button; this wrapper adds the focus policy, so the screen's
  // buttons must be made through it.
  QPushButton* c = toolkit::MakeButton(panel, name, caption, place);
  c->setFocusPolicy(Qt::NoFocus);
  return c;
}

}  // namespace

LedgerPanel BuildLedgerPanel(QWidget* panel) {
  LedgerPanel p;
  // Places are left, top, width and height in twips. The five rows start 780 apart (540, 1320,
  // 2100, 2880, 3660), each 660 high with a gap of 120.
  toolkit::MakeLabel(panel, names::Label(0), QStringLiteral(" Cari Kod"), {240, 540, 2055, 660});
  p.code = toolkit::MakeTextBox(panel, names::kCode, {2340, 540, 5145, 660}, 50);
  p.code->setLocked(true);  // filled by the take only
  p.title = toolkit::MakeLabel(panel, names::kTitle, QString(), {2340, 1320, 11835, 660});
  toolkit::MakeLabel(panel, names::Label(2), QStringLiteral(" Tutar"), {240, 2100, 2055, 660});
  p.amount = toolkit::MakeTextBox(panel, names::kAmount, {2340, 2100, 5145, 660}, 50);
  p.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  toolkit::MakeLabel(panel, names::Label(3), QStringLiteral(" Açıklama"), {240, 2880, 2055, 660});
  p.text = toolkit::MakeTextBox(panel, names::kText, {2340, 2880, 5145, 660}, 100);
  toolkit::MakeLabel(panel, names::Label(4), QStringLiteral(" Bakiye"), {240, 3660, 2055, 660});
  p.balance = toolkit::MakeLabel(panel, names::kBalance, QString(), {2340, 3660, 11835, 660});

  // Starts at the amount row and ends level with the explanation box: 2100 + 1440 = 2880 + 660.
  p.kind = MakeButton(panel, names::kKind, QStringLiteral("Tahsilat"), {7680, 2100, 2415, 1440});
  p.deleteLine =
      MakeButton(panel, names::kDeleteLine, QStringLiteral("Satır Sil"), {10170, 2100, 2415, 1440});
  p.add = MakeButton(panel, names::kNew, QStringLiteral("Yeni Kayıt"), {7680, 150, 2415, 1065});
  p.correct =
      MakeButton(panel, names::kCorrect, QStringLiteral("Düzelt"), {10170, 150, 2415, 1065});
  // Nothing can be saved before the screen is opened: its open hook enables `add`, and choosing a
  // cash line enables the other two.
  for (QPushButton* c : {p.add, p.correct, p.deleteLine}) c->setEnabled(false);

  // Where the keyboard stands (it covers the statement while shown).
  p.grid = new StatementGrid(panel);
  toolkit::PlaceTwips(p.grid, 210, 5340, 14865, 5025);
  return p;
}

}  // namespace ledger
