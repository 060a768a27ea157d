// The look the screens' grids share (the movement grid, the account statement): cyan ground
// with black text (16:1), the chosen row white on navy (16:1, and apart from the cyan rows at
// 12:1) whether or not the grid has the focus, dark grid lines, a scroll bar a fingertip wide,
// and rows and header at least a fingertip high.
#pragma once

class QTableView;

namespace screens {

inline constexpr int kTouchRowHeight = 40;  // pixels: the least a fingertip hits without missing

void SetTouchGridLook(QTableView& grid);

}  // namespace screens
