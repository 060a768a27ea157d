/*
 * Builds a main window over freshly written data files and drives it the way a user would. The
 * constructor writes the files, makes panels, lists and data sources, installs the record screens
 * on them and opens the sources last. A test then calls Open, sends keys, touches and clicks, and
 * reads the result from the boxes, the recorded messages or ReadTable. The methods share state_:
 * CurrentScreen picks the panel and search box, KeyTarget receives the keys, and FocusedField
 * below 2 sends typing back to the search box.
 */
#include "test_form.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "records/records.h"
#include "store/data_sources.h"
#include "store/table_layouts.h"
#include "toolkit/ui.h"

namespace records::testing {

jet::Value T(const char* text) { return std::string(text); }
// The parameter type fixes the stored type: N(7) passes on the double 7.0, L(7) the integer 7.
jet::Value N(double number) { return number; }
jet::Value L(int64_t number) { return number; }

// The columns not given here are empty strings, not nulls.
Row Account(const char* code, const char* name, const char* gsm) {
  return {T(code), T(name), T(""), T(gsm), T(""), T("")};
}

Row Item(const char* code, jet::Value name, double cost, double price, jet::Value adet,
         jet::Value resim) {
  return {T(code), std::move(name), N(cost), N(price), std::move(adet), N(0), N(0),
          std::move(resim)};
}

namespace {

// All rows of a file go in through one transaction. Any failure ends the process with qFatal, so
// no test runs on a half-filled file. `rows` holds pointers, so the lists must outlive the call.
void MakeFile(const QString& path, const std::vector<jet::TableSchema>& tables,
              const std::vector<std::pair<std::string, const std::vector<Row>*>>& rows) {
  auto db = jet::Database::Create(path.toStdString(), tables);
  if (!db.ok()) qFatal("cannot create %s: %s", qPrintable(path), db.status().ToString().c_str());
  auto tx = (*db)->Begin();
  if (!tx.ok()) qFatal("cannot begin: %s", tx.status().ToString().c_str());
  for (const auto& [table, list] : rows) {
    for (const Row& row : *list) {
      auto id = (*tx)->Insert(table, row);
      if (!id.ok()) qFatal("cannot insert: %s", id.status().ToString().c_str());
    }
  }
  const jet::Status committed = (*tx)->Commit();
  if (!committed.ok()) qFatal("cannot commit: %s", committed.ToString().c_str());
}

QPushButton* DesignButton(QWidget* parent, const QString& name, int l, int t, int w, int h) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  toolkit::PlaceTwips(button, l, t, w, h);
  return button;
}

}  // namespace

void WriteDataFiles(const QString& path, const DataFiles& files) {
  const QDir folder(path);
  if (files.createCari)
    MakeFile(folder.filePath("DataCari.Mdb"), {store::DataCariTable()},
             {{"DataCari", &files.accounts}});
  // StokHareket is created even when `movements` is empty, so the file has both tables either way.
  if (files.createStok)
    MakeFile(folder.filePath("DataStok.Mdb"), {store::DataStokTable(), store::StokHareketTable()},
             {{"DataStok", &files.items}, {"StokHareket", &files.movements}});
}

TestForm::TestForm(const DataFiles& files) {
  if (!dir_.isValid()) qFatal("no temporary folder");
  WriteDataFiles(dir_.path(), files);

  for (int n = 0; n < 6; ++n) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Frame1(%1)").arg(n));
    toolkit::PlaceTwips(panel, 0, 0, 15225, 10470);
    panel->hide();
    panels_[n] = panel;
    auto* box = new toolkit::TextBox(panel);
    box->setObjectName(QStringLiteral("KlvTxt(%1)").arg(n));
    toolkit::PlaceTwips(box, 2340, 4590, n == 0 ? 11835 : 7755, 660);
    box->setMaxLength(100);
    box->onGotFocus([this, box] {
      // Looks up the open screen's box rather than using `box`, so CurrentScreen must be set
      // before a search box gets focus, as Open does.
      state_.KeyTarget = search_[static_cast<int>(state_.CurrentScreen)];
      box->setBackColor(toolkit::colour::kCyan);
    });
    box->onLostFocus([box] { box->setBackColor(toolkit::colour::kWhite); });
    search_[n] = box;
    exit_[n] = DesignButton(panel, QStringLiteral("ExitCmd(%1)").arg(n), 12660, 150, 2415, 1065);
    connect(exit_[n], &QPushButton::clicked, this, [this] { Close(); });
  }
  keyboard_ = new QWidget(this);
  keyboard_->setObjectName(QStringLiteral("PeronKlv"));
  toolkit::PlaceTwips(keyboard_, 210, 5340, 14865, 5025);
  keyboard_->hide();
  // The movement screen's buttons the search disables; its boxes come with that screen.
  DesignButton(panels_[4], QStringLiteral("Cmd4(0)"), 0, 0, 100, 100);
  DesignButton(panels_[4], QStringLiteral("Cmd4(1)"), 0, 0, 100, 100);
  for (int k : {0, 1, 3, 4}) {
    auto* box = new toolkit::TextBox(panels_[4]);
    box->setObjectName(QStringLiteral("Text4(%1)").arg(k));
  }

  cari_ = new store::DataSource(QStringLiteral("DataCari"), this);
  stok_ = new store::DataSource(QStringLiteral("DataStok"), this);
  stokHar_ = new store::DataSource(QStringLiteral("DataStokHar"), this);
  // The lists, like the keyboard, are children of the window and not of a panel. Hiding a panel
  // leaves them visible, so Close hides them itself and Open raises them above the panel.
  cariList_ = new screens::PickList(*cari_, QStringLiteral("Unvan"), this);
  cariList_->setObjectName(QStringLiteral("CariDBList"));
  stokList_ = new screens::PickList(*stok_, QStringLiteral("StokAd"), this);
  stokList_->setObjectName(QStringLiteral("StokDBList"));
  for (screens::PickList* list : {cariList_, stokList_}) {
    toolkit::PlaceTwips(list, 240, 30, 13815, 4515);
    list->hide();
  }

  // Hooked before the screens are installed and the sources opened, so messages shown during
  // either step are recorded too.
  toolkit::SetMessageHook([this](const QString& text) { messages << text; });
  records::InstallRecordScreens(*this);
  toolkit::PlaceTwips(this, 0, 0, 15240, 10455);
  show();
  // Qt gives keyboard focus only within the active window, and the search boxes' focus handlers
  // depend on it.
  QApplication::setActiveWindow(this);
  store::OpenDataSources(dir_.path(), *cari_, *stok_, *stokHar_);
}

// The hook captures this window and appends to `messages`, so it has to go before that member is
// destroyed.
TestForm::~TestForm() { toolkit::SetMessageHook({}); }

void TestForm::clearAllTextBoxes() {
  // Setting a text or running the event loop can run handlers that delete a box. The QPointer then
  // turns null and the box is skipped.
  QList<QPointer<toolkit::TextBox>> boxes;
  for (toolkit::TextBox* box : findChildren<toolkit::TextBox*>()) boxes << box;
  for (const QPointer<toolkit::TextBox>& box : boxes) {
    if (!box) continue;
    box->setText(QString());
    toolkit::LetEventLoopRunOnce();
  }
}

void TestForm::Open(int screen) {
  // Handlers run by the clearing see 2 here, not the 0 under which Key takes an emptied box for an
  // ended search.
  state_.SearchTarget = 2;
  clearAllTextBoxes();
  state_.SearchTarget = 0;
  state_.CurrentScreen = static_cast<float>(screen);
  panels_[screen]->show();
  panels_[screen]->raise();
  keyboard_->show();
  keyboard_->raise();
  state_.KeyTarget = search_[screen];
  toolkit::RequestFocus(search_[screen]);
  // Raising changes only the stacking; a hidden list stays hidden. It comes after the panel's
  // raise, which would otherwise cover the list.
  if (screen == 0 || screen == 3) cariList_->raise();
  if (screen == 1 || screen == 4) stokList_->raise();
  for (const auto& hook : openHooks_) hook(screen);
}

void TestForm::Close() {
  panels_[static_cast<int>(state_.CurrentScreen)]->hide();
  keyboard_->hide();
  cariList_->hide();
  stokList_->hide();
  for (const char* name : {"Cmd0(0)", "Cmd0(1)", "Cmd1(0)", "Cmd1(1)"})
    control(QString::fromLatin1(name))->setEnabled(false);
  for (const char* name : {"UpCmd0(0)", "UpCmd0(1)", "UpCmd1(0)", "UpCmd1(1)"})
    control(QString::fromLatin1(name))->hide();
  // Below 2, so the next key goes to a search box. Texts stay until the next Open clears them.
  state_.FocusedField = 0;
}

void TestForm::Key(const QString& caption) {
  const int screen = static_cast<int>(state_.CurrentScreen);
  if (state_.FocusedField < 2) toolkit::RequestFocus(search_[screen]);
  // Read after the focus request, because the search box's focus handler sets KeyTarget.
  toolkit::TextBox* target = state_.KeyTarget;
  if (!target) return;
  // Deletes the last character: "0507 686 48 18" after "Sil", "Sil", "8", "8" reads "0507 686 48
  // 88".
  if (caption == QStringLiteral("Sil")) {
    if (!target->text().isEmpty()) target->setText(target->text().chopped(1));
    if (target->text().isEmpty() && state_.SearchTarget == 0) {
      if (screen == 0 || screen == 3) {
        cariList_->hide();
        control("UpCmd0(0)")->hide();
        control("UpCmd0(1)")->hide();
      } else if (screen == 1) {
        stokList_->hide();
        control("UpCmd1(0)")->hide();
        control("UpCmd1(1)")->hide();
        if (state_.FocusedField < 2) toolkit::RequestFocus(search_[1]);
      }
      // Screen 4 is left out here, and its list is not hidden above either.
      if (screen != 4) exit_[screen]->show();
    }
  } else {
    target->setText(target->text() + caption);
  }
  // A second space in a row is dropped ("a " plus " " stays "a "), and a lone space becomes empty,
  // so typing cannot begin a text with a space.
  QString text = target->text();
  text.replace(QStringLiteral("  "), QStringLiteral(" "));
  if (text == QStringLiteral(" ")) text.clear();
  target->setText(text);
  toolkit::RequestFocus(target);
  target->setCursorPosition(target->text().size());
}

// Type("Sil") sends three letters, not the delete key; use Key for that.
void TestForm::Type(const QString& text) {
  for (const QChar c : text) Key(QString(c));
}

void TestForm::Touch(const QString& boxName) { toolkit::RequestFocus(Box(boxName)); }

QStringList TestForm::Entries(screens::PickList& list) {
  QStringList out;
  const QAbstractItemModel* model = list.model();
  for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, 0).data().toString();
  return out;
}

void TestForm::Click(screens::PickList& list, int row) {
  const QModelIndex index = list.model()->index(row, 0);
  // An entry scrolled out of view has its rectangle outside the viewport, and the click would miss
  // it.
  list.scrollTo(index);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

void TestForm::DoubleClick(screens::PickList& list, int row) {
  Click(list, row);
  // Looked up again, since the first click may have scrolled the list or changed its entries.
  const QModelIndex index = list.model()->index(row, 0);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

// Opens the file anew, so it shows what was stored, not what the screens hold. An empty result may
// also mean that the file or table could not be read, so check the size before using a row.
std::vector<Row> TestForm::ReadTable(const QString& file, const QString& table) {
  auto db = jet::Database::Open(QDir(dir_.path()).filePath(file).toStdString());
  if (!db.ok()) return {};
  auto snapshot = (*db)->Read(table.toStdString());
  if (!snapshot.ok()) return {};
  return (*snapshot)->rows;
}

}  // namespace records::testing
