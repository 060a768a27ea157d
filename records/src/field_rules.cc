#include "field_rules.h"

#include "records/numbers.h"
#include "store/data_source.h"
#include "store/store_error.h"
#include "toolkit/ui.h"

namespace records {

void KeepNumeric(ui::TextBox& box) {
  const QString text = box.text();
  if (!text.isEmpty() && !IsNumericText(text)) box.setText(text.chopped(1));
}

void MarkFocusedField(ui::Form& form, ui::TextBox& box, int index) {
  form.state().FocusedField = static_cast<float>(index);
  box.setBackColor(ui::colour::kCyan);
}

void ConnectFocusLostColour(ui::TextBox& box) {
  box.onLostFocus([&box] { box.setBackColor(ui::colour::kWhite); });
}

void RunSave(ui::Form& form, QPushButton* newRecordButton, bool newRecord,
             const std::function<void()>& save) {
  ui::RunHandler(form.window(), [&] {
    try {
      save();
    } catch (const store::StoreError&) {
      if (newRecord && newRecordButton) newRecordButton->setEnabled(true);
      throw;
    }
  });
}

std::shared_ptr<store::RecordSet> WritableSet(store::DataSource& source) {
  std::shared_ptr<store::RecordSet> set = source.Recordset();
  if (!set) throw store::StoreError(QStringLiteral("Veri dosyası açık değil."));
  return set;
}

}  // namespace records
