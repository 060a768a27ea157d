# pelvora_add_test(<name>
#                  SOURCES <file>...          the test program's sources
#                  LINK <target>...           what it tests and what it needs
#                  LABELS <label>...          its room, for ctest -L
#                  [MAIN gtest|core|widgets]  its entry point (default gtest)
#                  [INCLUDES <dir>...] [DEFINITIONS <definition>...]
#                  [PROPERTIES <property> <value>...])  more CTest properties of its cases
#                                                        (not ENVIRONMENT, which Qt ones set)
#
# Declares one test program and hands its cases to CTest. MAIN names the entry point:
# gtest (GoogleTest's own main), core (pelvora_core_test_main: one QCoreApplication) or
# widgets (pelvora_qt_test_main: one QApplication). The Qt programs (core, widgets) run on
# the offscreen platform, without a display or window manager, and every case of theirs
# runs a second time under the tr_TR.UTF-8 locale, named "tr_TR.<case>" and labelled tr_TR,
# so the Turkish İ/ı case mapping and "," decimal point of the C library meet the code too.
# Every case also carries PELVORA_SHARED_DIR as a compile definition.
function(pelvora_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "" "MAIN" "SOURCES;LINK;LABELS;INCLUDES;DEFINITIONS;PROPERTIES")
  if(NOT T_MAIN)
    set(T_MAIN gtest)
  endif()
  if(T_MAIN STREQUAL "gtest")
    set(entry GTest::gtest_main)
  elseif(T_MAIN STREQUAL "core")
    set(entry pelvora_core_test_main)
  elseif(T_MAIN STREQUAL "widgets")
    set(entry pelvora_qt_test_main)
  else()
    message(FATAL_ERROR "pelvora_add_test(${name}): MAIN is gtest, core or widgets, not ${T_MAIN}")
  endif()

  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${T_INCLUDES})
  target_compile_definitions(${name} PRIVATE PELVORA_SHARED_DIR="${PELVORA_SHARED_DIR}"
                             ${T_DEFINITIONS})
  target_link_libraries(${name} PRIVATE ${T_LINK} ${entry})

  # The discovery hands the properties on as one flat list, so a property may hold one value
  # only (a second would stand as a name-value pair of its own): several labels are joined
  # into one ("jet+fuzz"; ctest -L matches any part), the entry points put the offscreen
  # platform in place themselves, and the Turkish run names its locale in one variable.
  list(JOIN T_LABELS "+" room_labels)
  if(T_MAIN STREQUAL "gtest")
    gtest_discover_tests(${name} PROPERTIES LABELS "${room_labels}" ${T_PROPERTIES})
    return()
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS "${room_labels}" ${T_PROPERTIES})
  gtest_discover_tests(${name}
    TEST_PREFIX "tr_TR."
    PROPERTIES ${T_PROPERTIES}
               LABELS "${room_labels}+tr_TR"
               ENVIRONMENT "PELVORA_TEST_LOCALE=tr_TR.UTF-8")
endfunction()
