// "Geri Yükle" in the real main window: the ninth menu button lists the backups, asks with
// the backup's date, restores, and the screens' data sources then show the restored files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "backup/backup.h"
#include "backup/restore_dialog.h"
#include "jet/database.h"
#include "screens/screen_deck.h"
#include "shell/ana_menu.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "testing/shop_folder.h"
#include "toolkit/ui.h"

namespace shell {
namespace {

using shoptest::Account;

class RestoreInMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    shoptest::DataFiles files;
    files.accounts = {Account("C1", "Ayşe Çiçek"), Account("C2", "Şükrü Işık")};
    shoptest::WriteDataFiles(folder_.path(), files);
    toolkit::SetMessageHook([this](const QString& text) { messages_ << text; });
    window_ = std::make_unique<AnaMenu>(folder_.path());
    window_->show();
    QApplication::setActiveWindow(window_.get());
  }
  void TearDown() override {
    window_.reset();
    toolkit::SetMessageHook({});
  }
  int Accounts() { return window_->deck().dataCari().Recordset()->RecordCount(); }
  QByteArray Cari() {
    QFile f(folder_.path() + "/DataCari.Mdb");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Works the dialog the button opens, as a finger would: `steps` run in turn, each once the
  // dialog is there and the one before has shown its result.
  void TapRestoreAndWork(std::vector<std::function<bool(backup::RestoreDialog&)>> steps) {
    size_t next = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      auto* dialog = window_->findChild<backup::RestoreDialog*>();
      if (dialog == nullptr || !dialog->isVisible() || next == steps.size()) return;
      if (steps[next](*dialog)) ++next;
    });
    driver.start(20);
    window_->menuButton(AnaMenu::kRestoreButton)->click();
    driver.stop();
    EXPECT_EQ(next, steps.size()) << "the dialog closed before every step ran";
  }
  template <class T>
  static T* Part(backup::RestoreDialog& d, const char* name) {
    return d.findChild<T*>(QString::fromLatin1(name));
  }

  QTemporaryDir folder_;
  QStringList messages_;
  std::unique_ptr<AnaMenu> window_;
};

TEST_F(RestoreInMainWindowTest, TheNinthButtonRestoresAChosenBackupAndTheScreensShowIt) {
  window_->menuButton(AnaMenu::kBackupButton)->click();
  ASSERT_EQ(messages_.size(), 1);
  ASSERT_TRUE(messages_[0].startsWith("Yedek alındı: ")) << messages_[0].toStdString();
  const QByteArray backedUp = Cari();
  {
    auto db = jet::Database::Open((folder_.path() + "/DataCari.Mdb").toStdString());
    ASSERT_TRUE(db.ok());
    auto t = (*db)->Begin();
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->Insert("DataCari", {std::string("C3"), std::string("Yeni"), jet::Null{},
                                          jet::Null{}, jet::Null{}, jet::Null{}})
                    .ok());
    ASSERT_TRUE((*t)->Commit().ok());
  }
  window_->deck().openDataSources();
  ASSERT_EQ(Accounts(), 3);

  QString question, end;
  TapRestoreAndWork({
      [](backup::RestoreDialog& d) {
        EXPECT_EQ(d.backups().size(), 1u);
        Part<QListWidget>(d, "Yedekler")->setCurrentRow(0);
        Part<QPushButton>(d, "GeriYukleCmd")->click();
        return true;
      },
      [&](backup::RestoreDialog& d) {
        question = Part<QLabel>(d, "Soru")->text();
        EXPECT_EQ(question.left(19), backup::BackupTimeText(d.backups()[0].taken));
        EXPECT_EQ(Accounts(), 3) << "nothing changes before the answer";
        Part<QPushButton>(d, "EvetCmd")->click();
        return true;
      },
      [&](backup::RestoreDialog& d) {
        if (d.working() || Part<QLabel>(d, "Sonuc")->text().isEmpty()) {
          d.reject();  // refused while it works
          return false;
        }
        end = Part<QLabel>(d, "Sonuc")->text();
        Part<QPushButton>(d, "TamamCmd")->click();
        return true;
      },
  });
  EXPECT_TRUE(question.contains(" tarihli yedek geri yüklensin mi?")) << question.toStdString();
  EXPECT_TRUE(end.contains("geri yüklendi: DataCari.Mdb, DataStok.Mdb")) << end.toStdString();
  EXPECT_TRUE(end.contains("Önceki dosyaların yedeği: ")) << end.toStdString();
  EXPECT_EQ(Cari(), backedUp);
  EXPECT_EQ(Accounts(), 2) << "the screens show the restored file";
  EXPECT_EQ(window_->lastMenuButton(), AnaMenu::kRestoreButton);
  EXPECT_EQ(toolkit::BackColor(window_->menuButton(AnaMenu::kRestoreButton)),
            toolkit::colour::kYellow);
}

TEST_F(RestoreInMainWindowTest, WithNoBackupTheButtonSaysSoAndNothingOpens) {
  window_->menuButton(AnaMenu::kRestoreButton)->click();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith("Geri yüklenecek yedek bulunamadı"))
      << messages_[0].toStdString();
  EXPECT_EQ(window_->findChild<backup::RestoreDialog*>(), nullptr);
}

// While a backup runs beside the window (held here by a save the test keeps open), the
// window takes taps: closing it and "Geri Yükle" both say a backup is running and wait.
// The taps come once the backup runs, not after a time: the click lets the event loop run
// before the backup starts (clearing each text box), so a tap timed from before the click
// can be taken first, on a loaded machine, and rightly close the window.
TEST_F(RestoreInMainWindowTest, ClosingAndRestoringWaitForARunningBackup) {
  auto db = jet::Database::Open((folder_.path() + "/DataCari.Mdb").toStdString());
  ASSERT_TRUE(db.ok());
  auto save = (*db)->Begin();
  ASSERT_TRUE(save.ok());
  ASSERT_TRUE((*save)
                  ->Insert("DataCari", {std::string("C3"), std::string("Yeni"), jet::Null{},
                                        jet::Null{}, jet::Null{}, jet::Null{}})
                  .ok());  // holds the file's lock: the backup waits for it
  bool tapped = false;
  QTimer finger;
  QObject::connect(&finger, &QTimer::timeout, [&] {
    if (tapped || !backup::BackupRunning()) return;
    tapped = true;
    window_->menuButton(AnaMenu::kCloseButton)->click();
    window_->menuButton(AnaMenu::kRestoreButton)->click();
    EXPECT_TRUE((*save)->Commit().ok());  // the backup goes on
  });
  finger.start(20);
  window_->menuButton(AnaMenu::kBackupButton)->click();
  finger.stop();
  EXPECT_TRUE(tapped);
  EXPECT_TRUE(window_->isVisible());
  ASSERT_EQ(messages_.size(), 3) << messages_.join('\n').toStdString();
  EXPECT_TRUE(messages_[0].startsWith("Yedek alınıyor; program")) << messages_[0].toStdString();
  EXPECT_TRUE(messages_[1].startsWith("Yedek alınıyor; bitmesi bekleniyor"))
      << messages_[1].toStdString();
  EXPECT_TRUE(messages_[2].startsWith("Yedek alındı: ")) << messages_[2].toStdString();
  EXPECT_EQ(window_->findChild<backup::RestoreDialog*>(), nullptr);
}

}  // namespace
}  // namespace shell
