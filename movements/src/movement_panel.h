// The controls of panel 4 at their design places, with their design properties and object
// names ("Text4(2)", "Label4(5)", "Cmd4(1)", "cmd41", "Picture2", "StokHarGrid"). The
// panel's search box, its " Arama" label and its close button belong to the main window.
#pragma once

#include <QString>
#include <array>

class QLabel;
class QPushButton;
class QWidget;

namespace store {
class DataSource;
}

namespace toolkit {
class ClickLabel;
class TextBox;
}  // namespace toolkit

namespace movements {

class MovementGrid;

struct MovementPanel {
  std::array<toolkit::TextBox*, 5> box{};       // Text4(0..4)
  std::array<toolkit::ClickLabel*, 7> label{};  // Label4(0..6); 5 is the amount
  std::array<QPushButton*, 2> cmd{};       // Cmd4(0) "Satır Sil", Cmd4(1) "Kaydet"
  QPushButton* kind = nullptr;             // cmd41, "Satış" / "Alış"
  QLabel* picture = nullptr;               // Picture2
  MovementGrid* grid = nullptr;            // StokHarGrid
};

MovementPanel BuildMovementPanel(QWidget* panel, store::DataSource& dataStokHar,
                                 const QString& applicationFolder);

}  // namespace movements
