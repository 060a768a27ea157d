/*
 * Lets the user pick a backup, confirm the choice and watch it being restored, on the pages of one
 * stack. The constructor lists the backups, confirm() asks about the chosen row, and start() runs
 * RestoreBackup on a second thread while a timer calls poll() on the dialog's own thread to show
 * progress and finish up. The two threads share one Work, whose mutex guards the step and percent
 * and whose atomic flag tells when the result may be read. List rows and backups_ go by the same
 * index, so the current row must not change between confirm() and the end.
 */
#include "backup/restore_dialog.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <thread>

#include "backup/backup.h"
#include "backup/take_backup.h"
#include "toolkit/ui.h"

namespace backup {

// The restore running beside the dialog, and what it has said so far.
struct RestoreDialog::Work {
  // Guards step and percent, which the progress callback writes on the worker's thread while
  // poll() reads them.
  QMutex mutex;
  QString step;
  int percent = 0;
  // Set after result is stored, so whoever reads true here sees a complete result without taking
  // the mutex.
  std::atomic<bool> finished{false};
  jet::Result<RestoreOutcome> result = jet::Status::IoError("");
  // Must be joined before the Work goes, since destroying a joinable std::thread terminates the
  // program.
  std::thread thread;
};

namespace {

QLabel* TouchLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setFont(toolkit::DesignFont(18));
  return label;
}

// Adds one page holding `parts` from top to bottom and makes it their parent, so they are deleted
// with it. The order of the calls fixes the numbers setCurrentIndex uses: 0 the list, 1 the
// question, 2 the progress, 3 the outcome.
QWidget* Page(QStackedWidget* pages, const QList<QWidget*>& parts) {
  auto* page = new QWidget(pages);
  auto* layout = new QVBoxLayout(page);
  for (QWidget* part : parts) {
    part->setParent(page);
    layout->addWidget(part);
  }
  pages->addWidget(page);
  return page;
}

QString EntryText(const BackupEntry& entry) {
  const QString files = entry.files.isEmpty() ? QStringLiteral("(okunamıyor)")
                                              : entry.files.join(QStringLiteral(", "));
  return QStringLiteral("%1   %2").arg(BackupTimeText(entry.taken), files);
}

}  // namespace

RestoreDialog::RestoreDialog(QWidget* parent, QString appFolder, std::function<void()> reload,
                             const Clock* clock, jet::FileSystem* fs)
    : QDialog(parent),
      folder_(std::move(appFolder)),
      reload_(std::move(reload)),
      clock_(clock),
      fs_(fs) {
  setObjectName(QStringLiteral("GeriYukle"));
  setWindowTitle(QStringLiteral("Pelvora"));
  setModal(true);
  setFont(toolkit::DesignFont(18));
  resize(toolkit::Px(12000), toolkit::Px(7000));
  pages_ = new QStackedWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);

  backups_ = ListBackups(folder_, fs_);
  auto* heading = TouchLabel(nullptr, QStringLiteral("Baslik"));
  heading->setText(QStringLiteral("Geri yüklenecek yedeği seçin (en yenisi üstte):"));
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("Yedekler"));
  list_->setFont(toolkit::DesignFont(18));
  // Rows a finger can tell apart; the chosen one white on navy, as the pick lists show it.
  list_->setStyleSheet(
      QStringLiteral("QListWidget::item { min-height: %1px; }"
                     "QListWidget::item:selected { color: white; background: navy; }")
          .arg(toolkit::kTouchButtonHeight));
  for (const BackupEntry& entry : backups_) list_->addItem(EntryText(entry));
  QPushButton* restore = touchButton(QStringLiteral("GeriYukleCmd"), QStringLiteral("Geri Yükle"));
  // Off until a row is chosen; currentRowChanged reports -1 when no row is current, which turns it
  // off again.
  restore->setEnabled(false);
  QPushButton* cancel = touchButton(QStringLiteral("VazgecCmd"), QStringLiteral("Vazgeç"));
  connect(list_, &QListWidget::currentRowChanged, restore,
          [restore](int row) { restore->setEnabled(row >= 0); });
  connect(restore, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Page(pages_, {heading, list_, restore, cancel});

  question_ = TouchLabel(nullptr, QStringLiteral("Soru"));
  QPushButton* yes = touchButton(QStringLiteral("EvetCmd"), QStringLiteral("Evet, geri yükle"));
  QPushButton* no = touchButton(QStringLiteral("HayirCmd"), QStringLiteral("Hayır"));
  connect(yes, &QPushButton::clicked, this, [this] { start(); });
  connect(no, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(0); });
  Page(pages_, {question_, yes, no});

  stepLabel_ = TouchLabel(nullptr, QStringLiteral("Adim"));
  Page(pages_, {stepLabel_});

  endLabel_ = TouchLabel(nullptr, QStringLiteral("Sonuc"));
  QPushButton* done = touchButton(QStringLiteral("TamamCmd"), QStringLiteral("Tamam"));
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  Page(pages_, {endLabel_, done});

  // Stays idle until start() sets it going.
  tick_ = new QTimer(this);
  connect(tick_, &QTimer::timeout, this, [this] { poll(); });
}

// Waits for a restore still running, because its thread holds a plain pointer into worker_.
RestoreDialog::~RestoreDialog() {
  if (worker_ && worker_->thread.joinable()) worker_->thread.join();
}

QPushButton* RestoreDialog::touchButton(const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  button->setMinimumHeight(toolkit::kTouchButtonHeight);
  button->setFont(toolkit::DesignFont(18));
  toolkit::SetBackColor(button, toolkit::colour::kYellow);
  return button;
}

// Escape and the window's close button also arrive here, so neither can end the dialog in the
// middle of a restore.
void RestoreDialog::reject() {
  if (!working()) QDialog::reject();
}

// Fills in the question for the current row and shows it. start() indexes backups_ without a check
// of its own and relies on the one made here.
void RestoreDialog::confirm() {
  const int row = list_->currentRow();
  if (row < 0 || row >= int(backups_.size())) return;
  // Both values go into one arg() call, which replaces them in a single pass; a file name
  // containing "%1" is therefore left as it is.
  question_->setText(
      QStringLiteral("%1 tarihli yedek geri yüklensin mi?\n\nYedekteki dosyalar (%2) şimdikilerin "
                     "yerine geçer. Şimdiki dosyaların yedeği önce alınır; geri yüklemeyi "
                     "o yedekle geri alabilirsiniz.")
          .arg(BackupTimeText(backups_[row].taken),
               backups_[row].files.join(QStringLiteral(", "))));
  pages_->setCurrentIndex(1);
}

void RestoreDialog::start() {
  const BackupEntry chosen = backups_[list_->currentRow()];
  worker_ = std::make_unique<Work>();
  // Written without the lock, as the thread does not exist yet.
  worker_->step = QStringLiteral("Yedek denetleniyor…");
  stepLabel_->setText(QStringLiteral("%1 tarihli yedek geri yükleniyor; bitene kadar bekleyin.\n%2")
                          .arg(BackupTimeText(chosen.taken), worker_->step));
  pages_->setCurrentIndex(2);
  Work* work = worker_.get();
  RestoreOptions options;
  options.fs = fs_;
  options.clock = clock_;
  options.progress = [work](const QString& step, int percent) {
    QMutexLocker lock(&work->mutex);
    work->step = step;
    work->percent = percent;
  };
  // The thread gets its own copies of the folder, the entry and the options, so it reads no member
  // of the dialog. The file system and clock are still shared by pointer and must outlive it.
  const QString folder = folder_;
  work->thread = std::thread([work, chosen, folder, options] {
    work->result = RestoreBackup(chosen.path, folder, options);
    work->finished = true;
  });
  // The timer must be active before the first poll(), which ends a run only while it is; a restore
  // that has already finished is then wrapped up at once.
  tick_->start(50);
  poll();
}

// Refreshes the progress text and, once the worker has finished, joins it, reloads the data and
// shows the outcome.
void RestoreDialog::poll() {
  Work* work = worker_.get();
  if (work == nullptr) return;
  const QString taken = BackupTimeText(backups_[list_->currentRow()].taken);
  {
    QMutexLocker lock(&work->mutex);
    // The percent sign comes before the number, the Turkish way: at 40 percent the last line ends
    // in "%40". The second arg() fills the %3 that the first one leaves.
    stepLabel_->setText(
        QStringLiteral("%1 tarihli yedek geri yükleniyor; bitene kadar bekleyin.\n%2  %%3")
            .arg(taken, work->step)
            .arg(work->percent));
  }
  if (!work->finished || !tick_->isActive()) return;  // not yet, or already being ended
  tick_->stop();
  // Setting the flag was the thread's last act, so this hardly waits.
  work->thread.join();
  const jet::Result<RestoreOutcome> result = std::move(work->result);
  // Read again whatever happened: a restore cut short may have replaced some files. The
  // reading lets the event loop run, and the dialog stays unclosable until it shows the end.
  if (reload_) reload_();
  if (result.ok()) {
    QString text = QStringLiteral("%1 tarihli yedek geri yüklendi: %2.")
                       .arg(taken, result->restored.join(QStringLiteral(", ")));
    if (!result->undoArchive.isEmpty()) {
      text += QStringLiteral("\nÖnceki dosyaların yedeği: %1")
                  .arg(QDir::toNativeSeparators(result->undoArchive));
    }
    endLabel_->setText(text);
  } else {
    endLabel_->setText(QString::fromStdString(result.status().message()));
  }
  pages_->setCurrentIndex(3);
  // Let go last, so that worker_ stays set while reload_ runs and until the outcome page is up.
  worker_.reset();
}

// Refuses while a backup is running, before the list is read. The dialog is built to get that
// list, but is not shown when it turns out empty.
void RestoreFromMenu(QWidget* parent, const QString& appFolder, std::function<void()> reload) {
  if (BackupRunning()) {
    toolkit::ShowMessage(parent, BackupRunningText());
    return;
  }
  RestoreDialog dialog(parent, appFolder, std::move(reload));
  if (dialog.backups().empty()) {
    toolkit::ShowMessage(parent, QStringLiteral("Geri yüklenecek yedek bulunamadı: %1 klasöründe "
                                                "\"Yedek Al\" ile alınmış yedek yok.")
                                     .arg(QDir::toNativeSeparators(BackupRoot(appFolder))));
    return;
  }
  dialog.exec();
}

}  // namespace backup
