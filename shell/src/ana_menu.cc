#include "shell/ana_menu.h"

#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>

#include "clear_text_boxes.h"
#include "close_screen.h"
#include "keyboard.h"
#include "minimum_size.h"
#include "screen_panels.h"
#include "screens/pick_list.h"
#include "screens/run_handler.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "toolkit/design.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

#include "backup/backup.h"
#include "movements/movements.h"
#include "records/records.h"

namespace shell {
namespace {

struct MenuEntry {
  const char* caption;
  int left, top;
};
// Captions keep every space, leading and trailing ones included.
const MenuEntry kMenu[8] = {
    {"Cari Açma", 454, 547},
    {"Stok Açma", 5351, 547},
    {"Raporlar", 10211, 547},
    {"Cari Hareket Tahsilat Ödeme ", 450, 3742},
    {"  Stok Hareket     Satış /  Alış                  ", 5351, 3742},
    {"Devir Stok Girişi", 10211, 3742},
    {"Yedek Al", 450, 6922},
    {"Kapat", 10211, 6922},
};

struct DataSourceEntry {
  const char* name;
  int left, width;
};
const DataSourceEntry kDataSources[3] = {
    {"DataCari", 450, 2415}, {"DataStok", 2910, 2475}, {"DataStokHar", 5430, 2565}};

constexpr int kScreens = 6;

}  // namespace

AnaMenu::AnaMenu(const QString& applicationFolder, QWidget* parent)
    : QWidget(parent), folder_(applicationFolder) {
  screens::InstallRunHandlerAsSeam();
  setObjectName(QStringLiteral("AnaMenu"));
  setWindowTitle(QStringLiteral("Pelvora"));
  setFont(toolkit::DesignFont(24));
  toolkit::SetBackColor(this, toolkit::colour::kPanelDarkRed);
  resize(toolkit::Px(15240), toolkit::Px(10455));

  buildDataSources();
  buildMenu();
  buildPanels();
  keyboard_ = new Keyboard(*this, this);
  installScreens();
  load();
}

AnaMenu::~AnaMenu() = default;

void AnaMenu::buildDataSources() {
  // Each data source shows as a caption bar at its design place; a panel covers it.
  std::array<store::DataSource**, 3> sources{&dataCari_, &dataStok_, &dataStokHar_};
  for (int i = 0; i < 3; ++i) {
    const QString name = QString::fromLatin1(kDataSources[i].name);
    *sources[i] = new store::DataSource(name, this);
    auto* bar = new QLabel(name, this);
    bar->setObjectName(name + QStringLiteral("Bar"));
    bar->setFont(toolkit::DesignFont(8));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    toolkit::SetBackColor(bar, toolkit::colour::kKeyGrey);
    toolkit::PlaceTwips(bar, kDataSources[i].left, 180, kDataSources[i].width, 435);
  }
  cariList_ = new screens::PickList(*dataCari_, QStringLiteral("Unvan"), this);
  stokList_ = new screens::PickList(*dataStok_, QStringLiteral("StokAd"), this);
  cariList_->setObjectName(QStringLiteral("CariDBList"));
  stokList_->setObjectName(QStringLiteral("StokDBList"));
  for (screens::PickList* list : {cariList_, stokList_}) {
    toolkit::PlaceTwips(list, 240, 30, 13815, 4515);
    list->hide();
  }
}

void AnaMenu::buildMenu() {
  for (int i = 0; i < 8; ++i) {
    menu_[i] = toolkit::MakeButton(this, toolkit::Indexed(QStringLiteral("Command1"), i),
                          QString::fromUtf8(kMenu[i].caption),
                          {kMenu[i].left, kMenu[i].top, 4575, 2985});
    menu_[i]->setFont(toolkit::DesignFont(36));
    connect(menu_[i], &QPushButton::clicked, this,
            [this, i] { screens::RunHandler(this, [this, i] { menuClick(i); }); });
  }
}

void AnaMenu::buildPanels() {
  for (int n = 0; n < kScreens; ++n) {
    const ScreenPanel s = BuildScreenPanel(this, n);
    panels_[n] = s.panel;
    searchBoxes_[n] = s.searchBox;
    closeButtons_[n] = s.closeButton;
    connect(s.closeButton, &QPushButton::clicked, this,
            [this] { screens::RunHandler(this, [this] { closeScreen(); }); });
  }
}

void AnaMenu::installScreens() {
  // Records first: the movement screen remembers the item that the stock list's take fills in.
  records::InstallRecordScreens(*this);
  movements::InstallMovementScreen(*this);
}

void AnaMenu::load() {
  move(x(), 0);
  move(0, 0);
  store::OpenDataSources(folder_, *dataCari_, *dataStok_, *dataStokHar_);
}

QWidget* AnaMenu::panel(int screen) {
  return screen >= 0 && screen < kScreens ? panels_[screen] : nullptr;
}
toolkit::TextBox* AnaMenu::searchBox(int screen) {
  return screen >= 0 && screen < kScreens ? searchBoxes_[screen] : nullptr;
}
QPushButton* AnaMenu::closeButton(int screen) {
  return screen >= 0 && screen < kScreens ? closeButtons_[screen] : nullptr;
}
QPushButton* AnaMenu::menuButton(int index) {
  return index >= 0 && index < 8 ? menu_[index] : nullptr;
}
QWidget* AnaMenu::keyboardPanel() { return keyboard_; }

void AnaMenu::clearAllTextBoxes() { ClearAllTextBoxes(this); }

void AnaMenu::addOpenHook(std::function<void(int)> hook) { openHooks_.push_back(std::move(hook)); }
void AnaMenu::addActivationHook(std::function<void()> hook) {
  activationHooks_.push_back(std::move(hook));
}

void AnaMenu::menuClick(int index) {
  state_.SearchTarget = 2;
  clearAllTextBoxes();
  state_.SearchTarget = 0;
  if (QPushButton* previous = menuButton(static_cast<int>(state_.CurrentScreen)))
    toolkit::SetBackColor(previous, toolkit::colour::kYellow);
  toolkit::SetBackColor(menu_[index], toolkit::colour::kGreen);
  state_.CurrentScreen = static_cast<float>(index);
  if (index < kScreens) {
    panels_[index]->show();
    panels_[index]->raise();
    keyboard_->show();
    keyboard_->raise();
    state_.KeyTarget = searchBoxes_[index];
    toolkit::RequestFocus(searchBoxes_[index]);
  }
  switch (index) {
    case 0:
    case 3:
      cariList_->raise();
      break;
    case 1:
    case 4:
      stokList_->raise();
      break;
    case 6:
      runBackup();
      break;
    case 7:
      close();
      break;
    default:
      break;
  }
  if (index < kScreens)
    for (const auto& hook : std::vector(openHooks_)) hook(index);
}

void AnaMenu::runBackup() { backup::BackupDataFiles(menu_[6], folder_); }

void AnaMenu::closeScreen() { CloseScreen(*this); }

void AnaMenu::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  applyMinimumSize();
}

void AnaMenu::applyMinimumSize() {
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QSize screen = QWidget::screen()->geometry().size() * toolkit::kTwipsPerPixel;
  // The frame's share of the outer size stays as it is; only the client area changes.
  const QSize frame = frameGeometry().size() - size();
  const int outerHeight = frameGeometry().height() * toolkit::kTwipsPerPixel;
  if (CorrectedHeight(outerHeight, screen.height()) != outerHeight) {
    setEnabled(false);
    resize(width(), toolkit::Px(kCorrectedHeight) - frame.height());
  }
  const int outerWidth = frameGeometry().width() * toolkit::kTwipsPerPixel;
  if (CorrectedWidth(outerWidth, screen.width()) != outerWidth) {
    setEnabled(false);
    resize(toolkit::Px(kCorrectedWidth) - frame.width(), height());
  }
  setWindowTitle(windowTitle());
  setEnabled(true);
}

void AnaMenu::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    // Activation runs again only when the window comes back from another window of the
    // program (the camera window, a message), not from another application.
    leftForOwnWindow_ = QApplication::activeWindow() != nullptr;
    return;
  }
  if (activatedOnce_ && !leftForOwnWindow_) return;
  activatedOnce_ = true;
  leftForOwnWindow_ = false;
  screens::RunHandler(this, [this] { activate(); });
}

void AnaMenu::activate() {
  for (QFrame* p : panels_) p->move(p->x(), 0);
  for (const auto& hook : std::vector(activationHooks_)) hook();
}

}  // namespace shell
