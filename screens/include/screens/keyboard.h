// The on-screen keyboard PeronKlv: 46 keys (Label8(0) "Sil" to Label8(45) " Boşluk") that
// type into the key target of the screens' state, and the search boxes' focus handlers that
// make the open screen's search box the target. A tap never stops at a failing step.
#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <optional>

#include "screens/screen.h"

class QLabel;

namespace toolkit {
class TextBox;
}  // namespace toolkit

namespace screens {

class KeyLabel;
class ScreenHost;

class Keyboard : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kKeyCount = 46;
  static constexpr int kDelete = 0;
  static constexpr int kSpace = 45;

  // Builds the panel and its keys on `parent` and attaches the host's six search boxes.
  Keyboard(ScreenHost& host, QWidget* parent);

  QLabel* key(int element) const;
  // The element of the key showing `caption` ("Sil", " Boşluk", "Ş"); nothing when none does.
  std::optional<int> keyShowing(const QString& caption) const;
  // What a tap on key `element` does to the target (also what the key's click runs).
  void click(int element);
  // What a tap on a key with the caption `text` would do. Tests type this way the characters
  // that have no key ("." "-" small letters), as a hardware keyboard could.
  void typeText(const QString& text);

 private:
  void attachSearchBox(Screen screen);
  // The steps of a tap: `typed` is what the key appends, or nothing for "Sil".
  void tap(const std::optional<QString>& typed);
  void typeInto(toolkit::TextBox* target, const std::optional<QString>& typed);
  void closeListOfEmptyTarget();

  ScreenHost& host_;
  std::array<KeyLabel*, kKeyCount> keys_{};
};

// One pass of replacing each two spaces by one, left to right (three become two).
QString CollapseDoubleSpaces(const QString& text);

}  // namespace screens
