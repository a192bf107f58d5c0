# Registers a GoogleTest program with CTest one test suite at a time: a process per
# suite rather than per test (starting a process, and for the GUI a display, costs
# more than most tests), while a hang or a fatal end still loses that suite only.
#
#   kelvoran_test_suites(PROGRAM path PREFIX name SOURCES files... TIMEOUT seconds
#                        [ONLY suites...] [LAUNCHER command...] [ENVIRONMENT vars...]
#                        [WORKING_DIRECTORY dir])
#
# The suites are those named by the TEST, TEST_F and TEST_P lines of SOURCES; the
# CTest names are PREFIX.Suite. Without ONLY, PREFIX.others runs whatever tests
# those lines missed, so no test goes unrun; it runs none while every suite is
# named. ONLY picks some suites, each of which must be in SOURCES.
# --gtest_brief=1 keeps the output to the failing tests.

function(kelvoran_test_suites_read out)
  set(suites "")
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} lines REGEX "^TEST(_F|_P)?\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${out} ${suites} PARENT_SCOPE)
endfunction()

function(kelvoran_test_suites)
  cmake_parse_arguments(ARG "" "PROGRAM;PREFIX;TIMEOUT;WORKING_DIRECTORY"
    "SOURCES;ONLY;LAUNCHER;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    message(FATAL_ERROR "kelvoran_test_suites(${ARG_PREFIX}): every test needs a TIMEOUT")
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  kelvoran_test_suites_read(all ${ARG_SOURCES})
  if(ARG_ONLY)
    foreach(suite IN LISTS ARG_ONLY)
      if(NOT suite IN_LIST all)
        message(FATAL_ERROR "kelvoran_test_suites(${ARG_PREFIX}): no suite ${suite} in its sources")
      endif()
    endforeach()
    set(suites ${ARG_ONLY})
  else()
    set(suites ${all})
  endif()

  set(named "")
  foreach(suite IN LISTS suites)
    # Parameterised suites carry their instantiation's name in front.
    set(filter "${suite}.*:*/${suite}.*")
    string(APPEND named ":${filter}")
    add_test(NAME ${ARG_PREFIX}.${suite}
      COMMAND ${ARG_LAUNCHER} ${ARG_PROGRAM} --gtest_filter=${filter} --gtest_brief=1
      WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    set_tests_properties(${ARG_PREFIX}.${suite} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${ARG_ENVIRONMENT}")
  endforeach()
  if(NOT ARG_ONLY)
    string(SUBSTRING "${named}" 1 -1 named)
    add_test(NAME ${ARG_PREFIX}.others
      COMMAND ${ARG_LAUNCHER} ${ARG_PROGRAM} --gtest_filter=-${named} --gtest_brief=1
      WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    set_tests_properties(${ARG_PREFIX}.others PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()
