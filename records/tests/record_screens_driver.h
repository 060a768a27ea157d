// The screen driver with the customer and stock screens and the search installed, as the
// main window installs them.
#pragma once

#include "records/records.h"
#include "screens/pick_list.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "testing/screen_driver.h"
#include "toolkit/text_box.h"

namespace records {

class RecordScreensDriver : public shoptest::ScreenDriver {
 public:
  explicit RecordScreensDriver(const shoptest::DataFiles& files = {})
      : ScreenDriver(files, {InstallRecordScreens}) {}
};

}  // namespace records
