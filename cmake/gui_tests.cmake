# Registers a GUI test program with CTest one test suite at a time, so that a hang
# or a fatal end loses that suite only. Each suite runs in a process of its own on
# a display of its own (scripts/with_display.sh):
#   kelvoran_gui_test_suites(PROGRAM path PREFIX name SOURCES files... DISPLAYS new wm... [ENVIRONMENT vars...])
# DISPLAYS names the with_display.sh modes to run every suite under: "new" (a bare
# virtual display) and "wm" (the same with the openbox window manager on it).
function(kelvoran_gui_test_suites)
  cmake_parse_arguments(ARG "" "PROGRAM;PREFIX" "SOURCES;DISPLAYS;ENVIRONMENT" ${ARGN})
  set(suites "")
  foreach(source IN LISTS ARG_SOURCES)
    file(STRINGS ${source} lines REGEX "^TEST(_F|_P)?\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  foreach(display IN LISTS ARG_DISPLAYS)
    foreach(suite IN LISTS suites)
      set(name ${ARG_PREFIX}_${display}.${suite})
      # Parameterised suites carry their instantiation's name in front.
      add_test(NAME ${name}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with_display.sh --${display} ${ARG_PROGRAM}
          --gtest_filter=${suite}.*:*/${suite}.* --gtest_brief=1
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
      set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${ARG_ENVIRONMENT}")
    endforeach()
  endforeach()
endfunction()
