cmake_minimum_required(VERSION 3.18)
# The program's layers, checked as a test (cmake -P):
#   cmake -DSOURCE_DIR=<source tree> -DCOMPILE_COMMANDS=<build>/compile_commands.json -P layers_check.cmake
# 1. No source of the core (and of the batch tool) is compiled with a flag of the
#    toolkit: its include directories and definitions reach the GUI's libraries only.
# 2. Each folder includes only from the folders below it: the core never from the
#    GUI, and no part of the GUI from app/, which puts them together.

# Where each folder may include from, besides itself.
set(allowed_base "")
set(allowed_data "base")
set(allowed_sound "base;data")
set(allowed_command "base;data;sound")
set(allowed_audio "base;data")
set(allowed_cli "base;data;sound;command")
set(core "base;data;sound;command;audio")
set(allowed_gui "${core}")
set(allowed_view "${core};gui")
set(allowed_dialogs "${core};gui")
set(allowed_menus "${core};gui;view;dialogs")
set(allowed_app "${core};gui;view;dialogs;menus")
set(folders base data sound command audio cli gui view dialogs menus app)

set(failures 0)

# 1. The compile commands of the core.
file(READ ${COMPILE_COMMANDS} json)
string(JSON entries LENGTH "${json}")
math(EXPR last "${entries} - 1")
set(core_sources 0)
foreach(i RANGE ${last})
  string(JSON file GET "${json}" ${i} file)
  string(JSON command GET "${json}" ${i} command)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
  if(relative MATCHES "^(base|data|sound|command|audio|cli)/")
    math(EXPR core_sources "${core_sources} + 1")
    if(command MATCHES "(wx-3\\.|/wx/|__WX|WXUSINGDLL)")
      message(SEND_ERROR "${relative} is compiled with a flag of the toolkit:\n  ${command}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(core_sources EQUAL 0)
  message(FATAL_ERROR "no source of the core in ${COMPILE_COMMANDS}")
endif()

# 2. The includes of every folder.
foreach(folder IN LISTS folders)
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[a-z_]+/")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" from "${include}")
      if(NOT from STREQUAL folder AND NOT from IN_LIST allowed_${folder})
        file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
        message(SEND_ERROR "${relative} includes from ${from}/, which ${folder}/ may not: ${include}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} breaches of the layers")
endif()
message(STATUS "layers kept: ${core_sources} core sources without the toolkit's flags, every include from below")
