#include "screens/screen_deck.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "clear_text_boxes.h"
#include "screen_panels.h"
#include "screens/design_names.h"
#include "screens/keyboard.h"
#include "screens/pick_list.h"
#include "screens/run_handler.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace screens {
namespace {

struct DataSourceBar {
  const char* name;
  int left, width;
};
const DataSourceBar kDataSourceBars[3] = {
    {"DataCari", 450, 2415}, {"DataStok", 2910, 2475}, {"DataStokHar", 5430, 2565}};

}  // namespace

ScreenDeck::ScreenDeck(QWidget* window, QString applicationFolder)
    : QObject(window), window_(window), folder_(std::move(applicationFolder)) {
  InstallRunHandlerAsSeam();
  buildDataSources();
  buildPanels();
  keyboard_ = new Keyboard(*this, window_);
}

ScreenDeck::~ScreenDeck() = default;

void ScreenDeck::buildDataSources() {
  // Each data source shows as a caption bar along the window's top edge; a panel covers it.
  std::array<store::DataSource**, 3> sources{&dataCari_, &dataStok_, &dataStokHar_};
  for (int i = 0; i < 3; ++i) {
    const QString name = QString::fromLatin1(kDataSourceBars[i].name);
    *sources[i] = new store::DataSource(name, window_);
    auto* bar = new QLabel(name, window_);
    bar->setObjectName(name + QStringLiteral("Bar"));
    bar->setFont(toolkit::DesignFont(8));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    toolkit::SetBackColor(bar, toolkit::colour::kKeyGrey);
    toolkit::PlaceTwips(bar, kDataSourceBars[i].left, 180, kDataSourceBars[i].width, 435);
  }
  // The lists are controls of the window, not of a panel, so they can lie above any panel.
  cariList_ = new PickList(*dataCari_, QStringLiteral("Unvan"), window_);
  stokList_ = new PickList(*dataStok_, QStringLiteral("StokAd"), window_);
  for (ListKind kind : {ListKind::kAccounts, ListKind::kStockItems}) {
    PickList& list = pickList(kind);
    list.setObjectName(names::List(kind));
    toolkit::PlaceTwips(&list, 240, 30, 13815, 4515);
    list.hide();
  }
}

void ScreenDeck::buildPanels() {
  for (Screen screen : kAllScreens) {
    const int n = IndexOf(screen);
    const ScreenPanel s = BuildScreenPanel(window_, screen);
    panels_[n] = s.panel;
    searchBoxes_[n] = s.searchBox;
    closeButtons_[n] = s.closeButton;
    connect(s.closeButton, &QPushButton::clicked, this,
            [this] { RunHandler(window_, [this] { close(); }); });
  }
}

void ScreenDeck::openDataSources() {
  store::OpenDataSources(folder_, *dataCari_, *dataStok_, *dataStokHar_);
}

QWidget* ScreenDeck::panel(Screen screen) { return panels_[IndexOf(screen)]; }
toolkit::TextBox* ScreenDeck::searchBox(Screen screen) { return searchBoxes_[IndexOf(screen)]; }
QPushButton* ScreenDeck::closeButton(Screen screen) { return closeButtons_[IndexOf(screen)]; }
QWidget* ScreenDeck::keyboardPanel() { return keyboard_; }
PickList& ScreenDeck::pickList(ListKind list) {
  return list == ListKind::kAccounts ? *cariList_ : *stokList_;
}

void ScreenDeck::clearAllTextBoxes() { ClearAllTextBoxes(window_); }

void ScreenDeck::addOpenHook(std::function<void(Screen)> hook) {
  openHooks_.push_back(std::move(hook));
}
void ScreenDeck::addActivationHook(std::function<void()> hook) {
  activationHooks_.push_back(std::move(hook));
}

void ScreenDeck::clearForMenuClick() {
  state_.clearingBoxes = true;
  state_.searchedList = ListKind::kAccounts;
  clearAllTextBoxes();
  state_.clearingBoxes = false;
  state_.searchedList = ListKind::kAccounts;
}

void ScreenDeck::show(Screen screen) {
  state_.currentScreen = screen;
  QFrame* panel = panels_[IndexOf(screen)];
  panel->show();
  panel->raise();
  keyboard_->show();
  keyboard_->raise();
  state_.keyTarget = searchBox(screen);
  toolkit::RequestFocus(searchBox(screen));
  // Bringing a hidden list to the front shows nothing: it lies above the panel and the
  // keyboard when the search shows it.
  switch (screen) {
    case Screen::kCustomers:
    case Screen::kAccountMovements:
      cariList_->raise();
      break;
    case Screen::kStockItems:
    case Screen::kStockMovements:
      stokList_->raise();
      break;
    default:
      break;
  }
  for (const auto& hook : std::vector(openHooks_)) hook(screen);
}

void ScreenDeck::open(Screen screen) {
  clearForMenuClick();
  show(screen);
}

void ScreenDeck::close() {
  panels_[IndexOf(state_.currentScreen)]->hide();
  keyboard_->hide();
  cariList_->hide();
  // The stock list goes too: on the movement screen it can be up while "Kapat" shows (a
  // stock hit, then an account miss), and it would stay over the menu.
  stokList_->hide();
  for (const char* name : {"Cmd0(0)", "Cmd0(1)", "Cmd1(0)", "Cmd1(1)"})
    if (QWidget* w = control(QString::fromLatin1(name))) w->setEnabled(false);
  for (const char* name : {"UpCmd0(0)", "UpCmd0(1)", "UpCmd1(0)", "UpCmd1(1)"})
    if (QWidget* w = control(QString::fromLatin1(name))) w->hide();
  if (auto* toggle = control<QAbstractButton>(QStringLiteral("cmd41")))
    toggle->setText(QStringLiteral("Satış"));
  if (QWidget* w = control(QStringLiteral("Label4(0)")))
    toolkit::SetBackColor(w, toolkit::colour::kGreen);
  if (QWidget* w = control(QStringLiteral("Label4(1)")))
    toolkit::SetBackColor(w, toolkit::colour::kYellow);
  state_.focusedField = 0;
  if (auto* picture = control<QLabel>(QStringLiteral("Picture1"))) picture->clear();
}

void ScreenDeck::activate() {
  for (QFrame* p : panels_) p->move(p->x(), 0);
  for (const auto& hook : std::vector(activationHooks_)) hook();
}

}  // namespace screens
