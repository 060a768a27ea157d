#include "field_rules.h"

#include "screens/run_handler.h"
#include "store/data_source.h"
#include "store/store_error.h"
#include "toolkit/ui.h"

namespace records {

void MarkFocusedField(screens::ScreenHost& host, toolkit::TextBox& box, int index) {
  host.state().focusedField = index;
  box.setBackColor(toolkit::colour::kCyan);
}

void ConnectFocusLostColour(toolkit::TextBox& box) {
  box.onLostFocus([&box] { box.setBackColor(toolkit::colour::kWhite); });
}

void RunSave(screens::ScreenHost& host, QPushButton* newRecordButton, bool newRecord,
             const std::function<void()>& save) {
  screens::RunHandler(host.window(), [&] {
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
