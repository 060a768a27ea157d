// The on-screen keyboard PeronKlv: 46 keys (Label8(0) "Sil" to Label8(45) " Boşluk") that
// type into the window's KeyTarget, and the search boxes' focus handlers that make the open
// screen's search box the target. A key click never stops at a failing step.
#pragma once

#include <QFrame>
#include <array>

namespace screens {
class Form;
}
namespace toolkit {
class TextBox;
}

namespace shell {

class KeyLabel;

class Keyboard : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kKeyCount = 46;
  static constexpr int kDelete = 0;
  static constexpr int kSpace = 45;

  // Builds the panel and its keys on `parent` and attaches the form's six search boxes.
  Keyboard(screens::Form& form, QWidget* parent);

  KeyLabel* key(int index) const { return keys_[index]; }
  // What a tap on key `index` does to the target (also called by the key's click).
  void click(int index);

 private:
  void attachSearchBox(int screen);
  void typeKey(int index, toolkit::TextBox* target);
  void closeListOfEmptyTarget();

  screens::Form& form_;
  std::array<KeyLabel*, kKeyCount> keys_{};
};

// One pass of replacing each two spaces by one, left to right (three become two).
QString CollapseDoubleSpaces(const QString& text);

}  // namespace shell
