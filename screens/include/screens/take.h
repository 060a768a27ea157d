// A take: the user double-tapped an entry of a pick list and the record it stands for was
// found. The search announces it through the host, and the screen open at the take fills its
// own boxes from the record. The record set is held, so it stays readable at that position
// after later searches move or re-open the data source.
#pragma once

#include <memory>

#include "screens/screen.h"

namespace store {
class RecordSet;
}  // namespace store

namespace screens {

struct Take {
  Screen screen;                              // the screen open at the take
  ListKind list;                              // the pick list the entry was taken from
  std::shared_ptr<store::RecordSet> records;  // the set the list showed
  int position = -1;                          // the taken record's position in it
  // Taken by Enter in the search box, as a barcode scanner ends the code it types: the
  // screen gets ready for what follows a scan (the line's quantity).
  bool byEnter = false;
};

}  // namespace screens
