/*
 * Keeps one checkable menu action per driver index and reports a triggered one through a single
 * handler. Entry 0 exists from construction as a disabled placeholder, and createEntry(0) hands
 * back that same action for a caller to fill in.
 */
#include "camera/driver_menu.h"

#include <QAction>
#include <QMenu>

namespace camera {

DriverMenu::DriverMenu(QMenu* options) : options_(options) {
  QAction* none = createEntry(0);
  none->setText(QStringLiteral("<none>"));
  none->setEnabled(false);
}

QAction* DriverMenu::entry(int index) const {
  const auto it = entries_.find(index);
  return it == entries_.end() ? nullptr : it->second;
}

QAction* DriverMenu::createEntry(int index) {
  if (QAction* existing = entry(index)) return existing;
  // Entries stay in index order, whatever order they are created in.
  const auto next = entries_.upper_bound(index);
  auto* action = new QAction(options_);
  action->setObjectName(QStringLiteral("mnuDriver(%1)").arg(index));
  action->setCheckable(true);
  options_->insertAction(next == entries_.end() ? nullptr : next->second, action);
  // The handler is looked up when the action fires, so it may be set after the entries exist.
  QObject::connect(action, &QAction::triggered, options_, [this, index] {
    if (chosen_) chosen_(index);
  });
  entries_[index] = action;
  return action;
}

void DriverMenu::tick(int index) {
  for (const auto& [i, action] : entries_) action->setChecked(i == index);
}

void DriverMenu::setChosenHandler(std::function<void(int)> handler) {
  chosen_ = std::move(handler);
}

}  // namespace camera
