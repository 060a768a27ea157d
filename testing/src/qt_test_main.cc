// Test entry point for every Qt test binary: widgets run offscreen (no display, no window
// manager) unless QT_QPA_PLATFORM says otherwise, and the Turkish number format is in force.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "test_locale.h"
#include <cstdlib>

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  TakeTestLocale();
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("Pelvora-test");
  QCoreApplication::setApplicationName("Pelvora-test");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
