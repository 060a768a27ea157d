#include "screens/screen_deck.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "clear_text_boxes.h"
#include "screen_panels.h"
#include "screens/design_names.h"
#include "screens/keyboard.h"
#include "screens/notice_line.h"
#include "screens/pick_list.h"
#include "screens/run_handler.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/store_error.h"
#include "toolkit/design.h"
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

// The wait cursor for as long as it lives.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

ScreenDeck::ScreenDeck(QWidget* window, QString applicationFolder)
    : QObject(window), window_(window), folder_(std::move(applicationFolder)) {
  InstallRunHandlerAsSeam();
  buildDataSources();
  buildPanels();
  buildStepButtons();
  keyboard_ = new Keyboard(*this, window_);
  notice_ = new NoticeLine(window_);
}

ScreenDeck::~ScreenDeck() = default;

void ScreenDeck::buildDataSources() {
  // Each data source shows as a caption bar along the window's top edge; a panel covers it.
  std::array<store::DataSource**, 3> sources{&dataCari_, &dataStok_, &dataStokHar_};
  for (int i = 0; i < 3; ++i) {
    const QString name = QString::fromLatin1(kDataSourceBars[i].name);
    *sources[i] = new store::DataSource(name, tables_, window_);
    connect(*sources[i], &store::DataSource::reset, this, [this] {
      if (!openingDataSources_) reportUnreadableFiles();
    });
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
    // Like the keys, the lists take no focus: a touch on an entry leaves the focus, and with
    // it the keyboard's target, where it was (hiding a focused list would hand the focus to
    // some field box and run its focus rule in the middle of a take).
    list.setFocusPolicy(Qt::NoFocus);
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

void ScreenDeck::buildStepButtons() {
  using toolkit::Arrow;
  QWidget* customers = panels_[IndexOf(Screen::kCustomers)];
  QWidget* stock = panels_[IndexOf(Screen::kStockItems)];
  cariSteps_[0] =
      toolkit::MakeStepButton(customers, names::StepButton(ListKind::kAccounts, Step::kPrevious),
                              {14250, 1230, 945, 1365}, Arrow::kUp);
  cariSteps_[1] =
      toolkit::MakeStepButton(customers, names::StepButton(ListKind::kAccounts, Step::kNext),
                              {14250, 3180, 945, 1365}, Arrow::kDown);
  stokSteps_[0] =
      toolkit::MakeStepButton(stock, names::StepButton(ListKind::kStockItems, Step::kPrevious),
                              {14130, 1320, 945, 1365}, Arrow::kUp);
  stokSteps_[1] =
      toolkit::MakeStepButton(stock, names::StepButton(ListKind::kStockItems, Step::kNext),
                              {14130, 3180, 945, 1365}, Arrow::kDown);
  // The stock list's step buttons keep the standard arrow cursor.
  for (QPushButton* step : stokSteps_) step->setCursor(Qt::ArrowCursor);
}

void ScreenDeck::openDataSources() {
  openingDataSources_ = true;  // one message for all three, after them
  store::OpenDataSources(folder_, *dataCari_, *dataStok_, *dataStokHar_);
  openingDataSources_ = false;
  unreadableSaid_.clear();
  noticesSaid_.clear();
  reportUnreadableFiles();
}

void ScreenDeck::reportUnreadableFiles() {
  const std::vector<const store::DataSource*> sources{dataCari_, dataStok_, dataStokHar_};
  // Each line is said once: a source keeps its line until its own next refresh, while the
  // others' resets run this again.
  const auto newLines = [](const QStringList& now, QStringList& said) {
    QStringList news;
    for (const QString& line : now) {
      if (!said.contains(line)) news.append(line);
    }
    said = now;
    return news;
  };
  QStringList lines = newLines(store::DataFileNotices(sources), noticesSaid_);
  const QStringList unreadable = newLines(store::UnreadableDataFiles(sources), unreadableSaid_);
  if (!unreadable.isEmpty()) lines.append(store::UnreadableDataFilesMessage(unreadable));
  if (!lines.isEmpty()) toolkit::ShowMessage(window_, lines.join(QLatin1Char('\n')));
}

QWidget* ScreenDeck::panel(Screen screen) { return panels_[IndexOf(screen)]; }
toolkit::TextBox* ScreenDeck::searchBox(Screen screen) { return searchBoxes_[IndexOf(screen)]; }
QPushButton* ScreenDeck::closeButton(Screen screen) { return closeButtons_[IndexOf(screen)]; }
QWidget* ScreenDeck::keyboardPanel() { return keyboard_; }
PickList& ScreenDeck::pickList(ListKind list) {
  return list == ListKind::kAccounts ? *cariList_ : *stokList_;
}
QPushButton* ScreenDeck::stepButton(ListKind list, Step step) {
  return (list == ListKind::kAccounts ? cariSteps_ : stokSteps_)[static_cast<int>(step)];
}

void ScreenDeck::clearAllTextBoxes() { ClearAllTextBoxes(window_); }

void ScreenDeck::showNotice(const QString& text) { notice_->say(text); }

// A hook may add hooks: the run goes over the ones there when it began.
template <class... Args, class... Given>
void ScreenDeck::RunHooks(const std::vector<std::function<void(Args...)>>& hooks,
                          const Given&... args) {
  for (const auto& hook : std::vector(hooks)) hook(args...);
}

void ScreenDeck::addOpenHook(std::function<void(Screen)> hook) {
  openHooks_.push_back(std::move(hook));
}
void ScreenDeck::addPreparation(std::function<void()> step) {
  preparations_.push_back(std::move(step));
}

void ScreenDeck::prepareAhead(std::function<void()> done) {
  if (done && preparing_ && prepared()) done();
  if (done && !(preparing_ && prepared())) preparedHook_ = std::move(done);
  if (preparing_) return;
  preparing_ = true;
  QTimer::singleShot(0, this, [this] { runNextPreparation(); });
}

void ScreenDeck::runNextPreparation() {
  if (prepared()) {
    if (preparedHook_) std::exchange(preparedHook_, {})();
    return;
  }
  {
    const BusyCursor busy;
    // A failing step (an unreadable file) leaves the work to the opening, which says why.
    store::IgnoreErrors([&] { preparations_[nextPreparation_++](); });
  }
  QTimer::singleShot(0, this, [this] { runNextPreparation(); });
}

void ScreenDeck::addCloseHook(std::function<void(Screen)> hook) {
  closeHooks_.push_back(std::move(hook));
}
void ScreenDeck::addSearchHook(std::function<void(Screen)> hook) {
  searchHooks_.push_back(std::move(hook));
}
void ScreenDeck::addTakeHook(std::function<void(const Take&)> hook) {
  takeHooks_.push_back(std::move(hook));
}
void ScreenDeck::announceSearch(Screen screen) { RunHooks(searchHooks_, screen); }
void ScreenDeck::announceTake(const Take& take) { RunHooks(takeHooks_, take); }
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
  notice_->withdraw();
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
    case Screen::kCarriedOverStock:
      stokList_->raise();
      break;
    default:
      break;
  }
  // The first opening of a searching screen may still sort its lists: a sign of life.
  const BusyCursor busy;
  RunHooks(openHooks_, screen);
}

void ScreenDeck::open(Screen screen) {
  clearForMenuClick();
  show(screen);
}

void ScreenDeck::close() {
  panels_[IndexOf(state_.currentScreen)]->hide();
  keyboard_->hide();
  notice_->withdraw();
  cariList_->hide();
  // The stock list goes too: on the movement screen it can be up while "Kapat" shows (a
  // stock hit, then an account miss), and it would stay over the menu.
  stokList_->hide();
  for (QPushButton* step : cariSteps_) step->hide();
  for (QPushButton* step : stokSteps_) step->hide();
  RunHooks(closeHooks_, state_.currentScreen);
  state_.focusedField = 0;
}

void ScreenDeck::activate() {
  for (QFrame* p : panels_) p->move(p->x(), 0);
  RunHooks(activationHooks_);
}

}  // namespace screens
