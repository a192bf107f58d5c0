# Where a Linux desktop finds the program: the executable, its help book beside the
# other shared data, a menu entry and its icon. The help book is looked up relative
# to the executable (../share/kelvoran/help), so the layout below is fixed.
if(KELVORAN_GUI)
  # A program run from its build tree, away from the project root, still finds its book.
  target_compile_definitions(kelvoran_gui PRIVATE KELVORAN_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")

  install(TARGETS kelvoran RUNTIME DESTINATION bin)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/help/ DESTINATION share/kelvoran/help)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/app/kelvoran.desktop DESTINATION share/applications)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/app/application_icon.xpm
    DESTINATION share/icons/hicolor/32x32/apps RENAME kelvoran.xpm)
endif()
