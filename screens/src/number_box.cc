#include "screens/number_box.h"

#include <algorithm>
#include <optional>

#include "store/store_error.h"
#include "toolkit/text_box.h"

namespace screens {

QString FormatAmount(double value) { return store::FormatTurkishNumber(value, {true, 2}); }

QString FormatNumberText(const QString& text) {
  const std::optional<double> value = store::ReadTurkishNumber(text, kBoxNumber);
  if (!value) return text;
  const int comma = text.indexOf(u',');
  if (comma < 0) return store::FormatTurkishNumber(*value, {true, 0});
  int typed = 0;
  for (int i = comma + 1; i < text.size() && text[i].isDigit(); ++i) ++typed;
  const int decimals = std::min(typed, 2);
  QString out = store::FormatTurkishNumber(*value, {true, decimals});
  if (decimals == 0) out += u',';
  return out;
}

void FormatNumberBox(toolkit::TextBox* box) {
  const QString formatted = FormatNumberText(box->text());
  // A value too long for the box stays as typed rather than being cut into another value.
  if (formatted.size() > box->maxLength()) return;
  box->setText(formatted);
}

void KeepNumber(toolkit::TextBox* box) {
  store::IgnoreErrors([&] {
    if (box->text().isEmpty()) {
      box->setText(QStringLiteral("0"));
      box->setSelection(1, -1);  // "0" selected, caret at 0: the next key replaces it
    } else {
      FormatNumberBox(box);
    }
  });
  store::IgnoreErrors([&] {
    if (!box->text().isEmpty() && !store::ReadTurkishNumber(box->text(), kBoxNumber))
      box->setText(box->text().chopped(1));
  });
}

}  // namespace screens
