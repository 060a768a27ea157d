// The behaviour of the report screen over its panel's controls: the date boxes take the
// keyboard, the range buttons fill them, a report button makes and shows its report, "PDF"
// and "CSV" write the report shown, beside the window; and its answers to the host: an account
// taken on this screen becomes the statement's, opening fills empty date boxes with today, closing
// forgets the report shown.
#pragma once

#include <QObject>
#include <memory>

#include "report_panel.h"
#include "reports/report_files.h"
#include "reports/report_screen.h"

namespace screens {
class ScreenHost;
struct Take;
}  // namespace screens

namespace reports {

class ReportScreen : public QObject {
 public:
  ReportScreen(screens::ScreenHost& host, Clock now, jet::FileSystem* fs, QObject* parent);

 protected:
  // A touch on the search box or a date box brings the keyboard back over the report shown.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showKeyboard();
  void boxFocused(toolkit::TextBox* box, int field);
  void chooseRange(NamedRange range);
  void make(ReportKind kind);
  void write(FileKind kind);
  void takeAccount(const screens::Take& take);
  void opened();
  void closed();

  screens::ScreenHost& host_;
  ReportPanel panel_;
  Clock now_;
  std::shared_ptr<const Report> shown_;
  jet::FileSystem* fs_;
  bool writing_ = false;  // a file is being written: one at a time
};

}  // namespace reports
