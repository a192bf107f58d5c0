# Where a Linux desktop finds the programs: the executables, the help book beside
# the other shared data, a menu entry, icons, the AppStream record and the manual
# pages. The help book is looked up relative to the executable
# (../share/kelvoran/help), so the layout below is fixed.

# `make install` and cpack (through its preinstall step) would otherwise first build
# every target, tests, benchmarks and the checked trees among them, outside the one
# build at a time this machine allows. Install and package from a built tree.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Manual pages are kept as roff and installed compressed, as Debian's man expects;
# gzip -n leaves out the name and time, so the same page gives the same bytes.
set(KELVORAN_MAN_BUILD_DIR ${CMAKE_BINARY_DIR}/man)
set(KELVORAN_MAN_PAGES_GZ "")
foreach(page kelvoran kelvoran-batch)
  set(page_gz ${KELVORAN_MAN_BUILD_DIR}/${page}.1.gz)
  add_custom_command(OUTPUT ${page_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVORAN_MAN_BUILD_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/package/man/${page}.1 ${KELVORAN_MAN_BUILD_DIR}/${page}.1
    COMMAND gzip -9nf ${KELVORAN_MAN_BUILD_DIR}/${page}.1
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/package/man/${page}.1
    VERBATIM)
  list(APPEND KELVORAN_MAN_PAGES_GZ ${page_gz})
endforeach()
add_custom_target(kelvoran_man_pages ALL DEPENDS ${KELVORAN_MAN_PAGES_GZ})

# The batch tool needs no toolkit: it is installed in every configuration.
install(TARGETS kelvoran-batch RUNTIME DESTINATION bin)
install(FILES ${KELVORAN_MAN_BUILD_DIR}/kelvoran-batch.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE DESTINATION share/doc/kelvoran RENAME copyright)

if(KELVORAN_GUI)
  # A program run from its build tree, away from the project root, still finds its book.
  set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/gui/help.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS KELVORAN_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")

  install(TARGETS kelvoran RUNTIME DESTINATION bin)
  install(FILES ${KELVORAN_MAN_BUILD_DIR}/kelvoran.1.gz DESTINATION share/man/man1)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/help/ DESTINATION share/kelvoran/help)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/app/kelvoran.desktop DESTINATION share/applications)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/package/org.kelvoran.Kelvoran.metainfo.xml DESTINATION share/metainfo)
  # The icon the program shows itself is compiled in; these are the desktop's.
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/app/application_icon.xpm
    DESTINATION share/icons/hicolor/32x32/apps RENAME kelvoran.xpm)
  foreach(size 48 64 128)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/package/icons/${size}x${size}/kelvoran.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/package/icons/kelvoran.svg DESTINATION share/icons/hicolor/scalable/apps)
endif()
