// The controls of the sale and purchase screen's panel at their design places, with their
// design properties and object names (movements/design_names.h). The panel's search box,
// its " Arama" label and its close button belong to the host of the screens.
#pragma once

#include <QString>
#include <array>

class QLabel;
class QPushButton;
class QWidget;

namespace store {
class DataSource;
}  // namespace store

namespace toolkit {
class ClickLabel;
class TextBox;
}  // namespace toolkit

namespace movements {

class MovementGrid;

// The boxes by design element, Text4(i).
enum BoxElement { kAccountBox = 0, kItemBox = 1, kQuantityBox = 2, kPriceBox = 3, kCostBox = 4 };
// The labels by design element, Label4(i): the two selectors choose what the search box
// looks for; the amount label shows the line's amount.
enum LabelElement { kAccountSelector = 0, kItemSelector = 1, kAmountLabel = 5 };

// The grid's height: from its top down to the keyboard's lower edge.
inline constexpr int kGridHeightTwips = 5025;

struct MovementPanel {
  std::array<toolkit::TextBox*, 5> box{};       // Text4(0..4), by BoxElement
  std::array<toolkit::ClickLabel*, 7> label{};  // Label4(0..6), by LabelElement
  QPushButton* deleteRow = nullptr;             // Cmd4(0) "Satır Sil"
  QPushButton* save = nullptr;                  // Cmd4(1) "Kaydet"
  QPushButton* kind = nullptr;                  // cmd41, "Satış" / "Alış"
  QLabel* picture = nullptr;                    // Picture2
  MovementGrid* grid = nullptr;                 // StokHarGrid
};

struct MovementLine;

MovementPanel BuildMovementPanel(QWidget* panel, store::DataSource& dataStokHar,
                                 const QString& applicationFolder);

// The line the panel shows, of the kind the screen has chosen.
MovementLine ReadMovementLine(const MovementPanel& panel, bool sale);

}  // namespace movements
