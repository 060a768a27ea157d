// Clear all text boxes: every text box of a window, shown or hidden, in the window's own
// order of its controls, is emptied; the event loop runs once after each box, so taps
// queued by then are handled in the middle of the clearing.
#pragma once

class QWidget;

namespace screens {

void ClearAllTextBoxes(QWidget* window);

}  // namespace screens
