#include "shell/ana_menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <optional>

#include "minimum_size.h"
#include "shop_backend.h"
#include "screens/run_handler.h"
#include "screens/screen_deck.h"
#include "toolkit/design.h"
#include "toolkit/ui.h"

#include "backup/backup.h"
#include "backup/restore_dialog.h"
#include "ledger/ledger_screen.h"
#include "movements/movements.h"
#include "records/records.h"
#include "reports/report_screen.h"

namespace shell {
namespace {

struct MenuEntry {
  const char* caption;
  int left, top;
};
// Captions keep every space, leading and trailing ones included. "Geri Yükle" takes the one
// free place of the bottom row, between "Yedek Al" and "Kapat": the way back from a backup
// sits beside the backup, one touch from the menu, as every other whole-program command.
const MenuEntry kMenu[AnaMenu::kMenuButtons] = {
    {"Cari Açma", 454, 547},
    {"Stok Açma", 5351, 547},
    {"Raporlar", 10211, 547},
    {"Cari Hareket Tahsilat Ödeme ", 450, 3742},
    {"  Stok Hareket     Satış /  Alış                  ", 5351, 3742},
    {"Devir Stok Girişi", 10211, 3742},
    {"Yedek Al", 450, 6922},
    {"Kapat", 10211, 6922},
    {"Geri Yükle", 5351, 6922},
};

}  // namespace

AnaMenu::AnaMenu(const QString& applicationFolder, QWidget* parent)
    : QWidget(parent), folder_(applicationFolder) {
  setObjectName(QStringLiteral("AnaMenu"));
  setWindowTitle(QStringLiteral("Pelvora"));
  setFont(toolkit::DesignFont(24));
  toolkit::SetBackColor(this, toolkit::colour::kPanelDarkRed);
  resize(toolkit::Px(15240), toolkit::Px(10455));

  deck_ = new screens::ScreenDeck(this, folder_);
  buildMenu();
  installScreens();
  load();
}

AnaMenu::~AnaMenu() = default;

void AnaMenu::buildMenu() {
  for (int i = 0; i < kMenuButtons; ++i) {
    menu_[i] = toolkit::MakeButton(this, toolkit::Indexed(QStringLiteral("Command1"), i),
                                   QString::fromUtf8(kMenu[i].caption),
                                   {kMenu[i].left, kMenu[i].top, 4575, 2985});
    menu_[i]->setFont(toolkit::DesignFont(36));
    connect(menu_[i], &QPushButton::clicked, this,
            [this, i] { screens::RunHandler(this, [this, i] { menuClick(i); }); });
  }
}

void AnaMenu::installScreens() {
  // Records first: the movement screen remembers the item that the stock list's take fills in.
  records::InstallRecordScreens(*deck_);
  movements::InstallMovementScreen(*deck_);
  movements::InstallCountScreen(*deck_);
  ledger::InstallLedgerScreen(*deck_);
  reports::InstallReportScreen(*deck_);
}

void AnaMenu::load() {
  move(x(), 0);
  move(0, 0);
  const ShopBackend backend = OpenShopBackend(folder_, deck_->tableCache());
  restoreRefusal_ = backend.restoreRefusal;
  backupRefusal_ = backend.backupRefusal;
  serverConninfo_ = backend.serverConninfo;
  deck_->openDataSources();
}

QPushButton* AnaMenu::menuButton(int index) {
  return index >= 0 && index < kMenuButtons ? menu_[index] : nullptr;
}

void AnaMenu::menuClick(int index) {
  deck_->clearForMenuClick();
  toolkit::SetBackColor(menu_[lastMenuButton_], toolkit::colour::kYellow);
  toolkit::SetBackColor(menu_[index], toolkit::colour::kGreen);
  lastMenuButton_ = index;
  if (const std::optional<screens::Screen> screen = screens::ScreenAt(index)) {
    deck_->show(*screen);
  } else if (index == kBackupButton) {
    runBackup();
  } else if (index == kCloseButton) {
    close();
  } else if (index == kRestoreButton) {
    runRestore();
  }
}

void AnaMenu::runBackup() {
  if (!backupRefusal_.isEmpty()) {
    toolkit::SetBackColor(menu_[kBackupButton], toolkit::colour::kYellow);
    return toolkit::ShowMessage(this, backupRefusal_);
  }
  backup::BackupDataFiles(menu_[kBackupButton], folder_, backup::SystemClock(),
                          jet::FileSystem::Default(), serverConninfo_);
}

void AnaMenu::runRestore() {
  if (!restoreRefusal_.isEmpty()) {
    toolkit::SetBackColor(menu_[kRestoreButton], toolkit::colour::kYellow);
    return toolkit::ShowMessage(this, restoreRefusal_);
  }
  backup::RestoreFromMenu(this, folder_, [this] {
    // The screens show the restored files: whatever screen was open lets go of its record,
    // and the data sources are bound and read again (a replaced file gets a handle of its own).
    deck_->close();
    deck_->openDataSources();
  });
  toolkit::SetBackColor(menu_[kRestoreButton], toolkit::colour::kYellow);
}

void AnaMenu::closeEvent(QCloseEvent* e) {
  // The backup runs beside the window and holds copies of the files until it has checked the
  // archive: the program waits for it rather than leave a backup half made.
  if (backup::BackupRunning()) {
    e->ignore();
    toolkit::ShowMessage(this,
                         QStringLiteral("Yedek alınıyor; program yedek bitince kapanabilir."));
    return;
  }
  QWidget::closeEvent(e);
}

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

void AnaMenu::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  deck_->prepareAhead();  // once; its steps run from the event loop, after this paint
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
  screens::RunHandler(this, [this] { deck_->activate(); });
}

}  // namespace shell
