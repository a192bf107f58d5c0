# Registers a GUI test program with CTest one test suite at a time (see
# cmake/test_suites.cmake), each suite in a process of its own on a display of its
# own (scripts/with_display.sh):
#   kelvoran_gui_test_suites(PROGRAM path PREFIX name SOURCES files... DISPLAYS new wm... [ENVIRONMENT vars...])
# DISPLAYS names the with_display.sh modes: under "new" (a bare virtual display)
# every suite runs; under "wm" (the same with the openbox window manager on it) the
# suites of KELVORAN_GUI_SUITES_WM.
include(${CMAKE_CURRENT_LIST_DIR}/test_suites.cmake)

# The suites whose checks depend on what a window manager decides, which therefore
# also run under openbox. A suite is here when it checks
#  - where a top-level window is, its size or its maximized state, or the sizes its
#    panes take from the size events the frame gets while it is shown and settles
#    (a window manager reparents, places and resizes, and changes the order and
#    the sizes of those events);
#  - keys or pointer moves sent through the X server, which reach the window that
#    has the focus, and the focus is the window manager's to give;
#  - the pixels of the screen, or which parts of a window get painted (mapping,
#    stacking and decorations are the window manager's);
#  - a dialog or window shown over the frame, placed and focused by the manager.
# The others drive their windows through direct calls and events and check the
# project, texts, menus, the configuration and what a dialog holds; a window
# manager has no say in any of that, so they run on a bare display only. A suite
# that starts checking any of the above joins the list.
set(KELVORAN_GUI_SUITES_WM
  FrameTest               # restored and stored geometry, maximizing, placing on the screen
  StatusBarTest           # field widths from the bar's size in the shown frame
  FileTreeTest            # the trees' places and sizes as the shown frame is resized
  DisplayTest             # resizes a shown frame to give the display its width
  DisplayInFrame          # fit zoom from the width the display settles at
  DisplayOnScreenTest     # pixels read from the screen
  NavigationTest          # keys through the X server, screen pixels, fit to the settled width
  RangeTest               # keys through the X server, screen pixels
  MenusTest               # Ctrl+S through the X server, the help window's size
  UndoTest                # pointer and keys through the X server
  DialogResampleTest      # F1 through the X server to the focused field, the help window
  DialogSamplesTest       # Return and Escape through the X server to the focused field
  PlaybackKeys            # Space and Escape through the X server from every pane
  PlaybackDeviceFailures  # Space through the X server
  PlaybackLine            # which columns get painted as the line moves
  ProgressGuiTest         # the progress window shown over the frame, which waits
)

function(kelvoran_gui_test_suites)
  cmake_parse_arguments(ARG "" "PROGRAM;PREFIX" "SOURCES;DISPLAYS;ENVIRONMENT" ${ARGN})
  foreach(display IN LISTS ARG_DISPLAYS)
    set(only "")
    if(display STREQUAL "wm")
      set(only ONLY ${KELVORAN_GUI_SUITES_WM})
    endif()
    kelvoran_test_suites(PROGRAM ${ARG_PROGRAM} PREFIX ${ARG_PREFIX}_${display} SOURCES ${ARG_SOURCES}
      TIMEOUT 300 ${only}
      LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/with_display.sh --${display}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      ENVIRONMENT ${ARG_ENVIRONMENT})
  endforeach()
endfunction()
