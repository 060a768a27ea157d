// Test entry point for the test programs that need Qt Core only (the record store): one
// QCoreApplication, and the Turkish number format in force as in the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

#include "test_locale.h"

int main(int argc, char** argv) {
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  TakeTestLocale();
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName("Pelvora-test");
  QCoreApplication::setApplicationName("Pelvora-test");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
