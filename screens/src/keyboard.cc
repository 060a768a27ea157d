#include "screens/keyboard.h"

#include <QPushButton>

#include "key_label.h"
#include "screens/design_names.h"
#include "screens/pick_list.h"
#include "screens/screen_host.h"
#include "store/store_error.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace screens {
namespace {

// Captions by element; the grid below says where each element sits.
const char* const kCaptions[Keyboard::kKeyCount] = {
    "Sil", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "/", ",", "Q",      "W", "E",
    "R",   "T", "Y", "U", "I", "O", "P", "Ğ", "Ü", "A", "S", "D", "F", "G",      "H", "J",
    "K",   "L", "Ş", "İ", "Z", "X", "C", "V", "B", "N", "M", "Ö", "Ç", " Boşluk"};

// Element at each row and column; -1 where the space key's width covers the column.
constexpr int kGrid[4][12] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                              {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
                              {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 0},
                              {36, 37, 38, 39, 40, 41, 42, 43, 44, 45, -1, -1}};

constexpr int kPitch = 1230;  // twips from one key to the next
constexpr int kFirst = 60;    // left of column 0, top of row 0
constexpr int kKeySize = 1200;

// Each step of a tap that fails is dropped and the next one runs.
using store::IgnoreErrors;

}  // namespace

QString CollapseDoubleSpaces(const QString& text) {
  QString copy = text;
  return copy.replace(QStringLiteral("  "), QStringLiteral(" "));
}

Keyboard::Keyboard(ScreenHost& host, QWidget* parent) : QFrame(parent), host_(host) {
  setObjectName(names::kKeyboard);
  setFrameShape(QFrame::NoFrame);
  toolkit::SetBackColor(this, toolkit::colour::kWhite);
  toolkit::PlaceTwips(this, 210, 5340, 14865, 5025);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 12; ++col) {
      const int i = kGrid[row][col];
      if (i < 0) continue;
      const bool del = i == kDelete;
      auto* key = new KeyLabel(QString::fromUtf8(kCaptions[i]),
                               del ? toolkit::colour::kRed : toolkit::colour::kKeyGrey, this);
      key->setObjectName(names::Key(i));
      key->setFont(toolkit::DesignFont(del ? 36 : 48));
      const int width = i == kSpace ? 3660 : kKeySize;
      toolkit::PlaceTwips(key, kFirst + col * kPitch, kFirst + row * kPitch, width,
                          del ? 1185 : kKeySize);
      if (i == kSpace) key->setToolTip(QStringLiteral(" Boşluk "));
      connect(key, &KeyLabel::clicked, this, [this, i] { click(i); });
      keys_[i] = key;
    }
  }
  hide();
  for (Screen screen : kAllScreens) attachSearchBox(screen);
}

QLabel* Keyboard::key(int element) const { return keys_.at(element); }

std::optional<int> Keyboard::keyShowing(const QString& caption) const {
  for (int i = 0; i < kKeyCount; ++i)
    if (keys_[i]->text() == caption) return i;
  return std::nullopt;
}

void Keyboard::attachSearchBox(Screen screen) {
  toolkit::TextBox* box = host_.searchBox(screen);
  if (box == nullptr) return;
  // The target is the open screen's box, which is the only one visible.
  box->onGotFocus([this, box] {
    host_.state().keyTarget = host_.searchBox(host_.state().currentScreen);
    toolkit::SetBackColor(box, toolkit::colour::kCyan);
  });
  box->onLostFocus([box] { toolkit::SetBackColor(box, toolkit::colour::kWhite); });
}

void Keyboard::click(int element) {
  if (element == kDelete) return tap(std::nullopt);
  tap(element == kSpace ? QStringLiteral(" ") : keys_[element]->text());
}

void Keyboard::typeText(const QString& text) { tap(text); }

void Keyboard::tap(const std::optional<QString>& typed) {
  ScreenState& state = host_.state();
  // Fields with index 0 or 1 are filled from the search box: the keys go there.
  IgnoreErrors([&] {
    if (state.focusedField < 2) toolkit::RequestFocus(host_.searchBox(state.currentScreen));
  });
  IgnoreErrors([&] {
    if (state.keyTarget) typeInto(state.keyTarget, typed);
  });
  IgnoreErrors([&] {
    if (state.keyTarget) state.keyTarget->setText(CollapseDoubleSpaces(state.keyTarget->text()));
  });
  IgnoreErrors([&] {
    if (state.keyTarget && state.keyTarget->text() == QStringLiteral(" "))
      state.keyTarget->setText(QString());
  });
  IgnoreErrors([&] { toolkit::RequestFocus(state.keyTarget); });
  IgnoreErrors([&] {
    if (state.keyTarget) state.keyTarget->setCursorPosition(state.keyTarget->text().size());
  });
}

void Keyboard::typeInto(toolkit::TextBox* target, const std::optional<QString>& typed) {
  if (typed) {
    target->setText(target->text() + *typed);
    return;
  }
  IgnoreErrors([&] {
    if (!target->text().isEmpty()) target->setText(target->text().chopped(1));
  });
  // The target may have changed inside the change handlers; the rule reads it anew.
  IgnoreErrors([&] {
    toolkit::TextBox* now = host_.state().keyTarget;
    if (now && now->text().isEmpty()) closeListOfEmptyTarget();
  });
}

void Keyboard::closeListOfEmptyTarget() {
  ScreenState& state = host_.state();
  const Screen screen = state.currentScreen;
  auto hideSteps = [this](ListKind list) {
    for (Step step : {Step::kPrevious, Step::kNext})
      IgnoreErrors([&] { host_.stepButton(list, step)->hide(); });
  };
  auto showClose = [this, screen] {
    if (QPushButton* close = host_.closeButton(screen)) close->show();
  };
  if (screen == Screen::kStockMovements) {
    // The movement screen's search box drives one of the two lists: hide the one it drives,
    // whatever the selector says now, so the close button is never hidden under a list
    // that stays up.
    IgnoreErrors([&] { host_.pickList(state.searchedList).hide(); });
    IgnoreErrors(showClose);
    return;
  }
  // While the boxes are being cleared no screen's list is searched.
  if (state.clearingBoxes) return;
  if (screen == Screen::kCustomers || screen == Screen::kAccountMovements) {
    IgnoreErrors([&] { host_.cariList().hide(); });
    hideSteps(ListKind::kAccounts);
  } else if (screen == Screen::kStockItems || screen == Screen::kCarriedOverStock) {
    IgnoreErrors([&] { host_.stokList().hide(); });
    hideSteps(ListKind::kStockItems);
    IgnoreErrors([&] {
      if (state.focusedField < 2) toolkit::RequestFocus(host_.searchBox(screen));
    });
  }
  IgnoreErrors(showClose);
}

}  // namespace screens
