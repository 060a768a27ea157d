// "Geri Yükle": the backups of DataYedek listed newest first (date, time and the files each
// holds), one chosen by touch, a confirmation naming its date, then the restore
// (restore.h) off the user-interface thread while the dialog shows each step; then
// `reload` lets the screens read the restored files, and the end is said on the dialog. The
// dialog is modal: the other screens wait for it, and it says why. Nothing changes before
// the confirmation.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "backup/clock.h"
#include "backup/restore.h"
#include "jet/file_system.h"

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace backup {

class RestoreDialog : public QDialog {
  Q_OBJECT
 public:
  // `reload` runs on the user-interface thread after a restore that replaced any file.
  RestoreDialog(QWidget* parent, QString appFolder, std::function<void()> reload,
                const Clock* clock = nullptr, jet::FileSystem* fs = jet::FileSystem::Default());
  ~RestoreDialog() override;

  // The backups listed, in the list's order.
  const std::vector<BackupEntry>& backups() const { return backups_; }
  bool working() const { return worker_ != nullptr; }

  void reject() override;  // refused while the restore works

 private:
  void choose();
  void confirm();
  void start();
  void poll();
  QPushButton* touchButton(const QString& name, const QString& caption);

  QString folder_;
  std::function<void()> reload_;
  const Clock* clock_;
  jet::FileSystem* fs_;
  std::vector<BackupEntry> backups_;
  QStackedWidget* pages_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* question_ = nullptr;
  QLabel* stepLabel_ = nullptr;
  QLabel* endLabel_ = nullptr;
  QTimer* tick_ = nullptr;
  struct Work;
  std::unique_ptr<Work> worker_;
};

// The menu's "Geri Yükle": the dialog, modal, over `parent`; refused with a message while a
// backup runs, and said plainly when there is no backup to restore.
void RestoreFromMenu(QWidget* parent, const QString& appFolder, std::function<void()> reload);

}  // namespace backup
