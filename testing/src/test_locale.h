// The process locale of a test program's Turkish run (ctest's "tr_TR." cases set
// PELVORA_TEST_LOCALE): LANG and LC_ALL are set to it before the application object is made,
// which takes the C library's locale from them, so the İ/ı case mapping and decimal comma of
// a shop's Turkish machine meet the code. One variable, since ctest's discovered tests cannot
// carry a property of several values.
#pragma once

#include <cstdlib>

inline void TakeTestLocale() {
  if (const char* locale = std::getenv("PELVORA_TEST_LOCALE")) {
    setenv("LANG", locale, 1);
    setenv("LC_ALL", locale, 1);
  }
}
