#include "field_rules.h"

#include "screens/notice_line.h"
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
    host.showNotice(newRecord ? screens::kSavedNotice : screens::kEditSavedNotice);
    screens::ScreenState& state = host.state();
    state.focusedField = 0;
    toolkit::TextBox* search = host.searchBox(state.currentScreen);
    // A request for the box that has the focus runs no focus reaction: name it here too.
    if (toolkit::RequestFocus(search)) state.keyTarget = search;
  });
}

void SayRefused(screens::ScreenHost& host, const QString& refused, const QString& allowed) {
  if (refused.isEmpty()) return;
  // Characters that do not show (a TAB, a line break) are named by a mark of their own.
  QString shown;
  for (const QChar c : refused) shown.append(c.isPrint() ? c : QChar(0x25A1));
  host.showNotice(QStringLiteral("\u201C%1\u201D alınmadı: %2.").arg(shown, allowed));
}

std::shared_ptr<store::RecordSet> WritableSet(store::DataSource& source) {
  std::shared_ptr<store::RecordSet> set = source.Recordset();
  if (!set) throw store::StoreError(QStringLiteral("Veri dosyası açık değil."));
  return set;
}

}  // namespace records
