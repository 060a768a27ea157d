// The camera window's driver entries (mnuDriver) under "&Options": indexed by driver
// index, entry 0 made with the menu ("<none>", disabled), higher entries created on demand
// in ascending order. Entries can be ticked; choosing one calls the chosen handler.
#pragma once

#include <QString>
#include <functional>
#include <map>

class QAction;
class QMenu;

namespace camera {

class DriverMenu {
 public:
  explicit DriverMenu(QMenu* options);
  DriverMenu(const DriverMenu&) = delete;
  DriverMenu& operator=(const DriverMenu&) = delete;

  QAction* entry(int index) const;  // nullptr when there is no entry `index`
  QAction* createEntry(int index);  // returns the existing entry when there is one
  // Ticks entry `index` alone (no entry ticked when there is none).
  void tick(int index);
  void setChosenHandler(std::function<void(int index)> handler);

 private:
  QMenu* options_;
  std::map<int, QAction*> entries_;
  std::function<void(int)> chosen_;
};

}  // namespace camera
