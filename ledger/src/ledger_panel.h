// The controls of the account lines' screen's panel at their design places, with their design
// properties and object names (ledger/design_names.h). The panel's search box, its " Arama"
// label and its close button belong to the host of the screens.
#pragma once

class QLabel;
class QPushButton;
class QWidget;

namespace toolkit {
class TextBox;
}  // namespace toolkit

namespace ledger {

class StatementGrid;

struct LedgerPanel {
  toolkit::TextBox* code = nullptr;    // Text3(0), filled by a take
  toolkit::TextBox* amount = nullptr;  // Text3(1)
  toolkit::TextBox* text = nullptr;    // Text3(2)
  QLabel* title = nullptr;             // Label3(1)
  QLabel* balance = nullptr;           // Label3(5)
  QPushButton* kind = nullptr;         // cmd31 "Tahsilat" / "Ödeme"
  QPushButton* add = nullptr;          // Cmd3(1) "Yeni Kayıt"
  QPushButton* correct = nullptr;      // Cmd3(0) "Düzelt"
  QPushButton* deleteLine = nullptr;   // Cmd3(2) "Satır Sil"
  StatementGrid* grid = nullptr;       // CariHarGrid
};

LedgerPanel BuildLedgerPanel(QWidget* panel);

}  // namespace ledger
