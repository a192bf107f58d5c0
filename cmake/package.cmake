# The Debian package: `cpack -G DEB` in a built tree packs what `cmake --install`
# puts in place, under /usr. Only a tree with the window program makes a whole
# package; the test that builds and checks it runs there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvoran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kelvoran developers")
set(CPACK_PACKAGE_CONTACT "The Kelvoran developers <kelvoran@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inspect and process uncompressed PCM sound files")
# The long description under the summary line; cpack indents it and marks the
# empty line between the paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kelvoran opens RIFF WAVE files and headerless raw files into a project, splits
every file into one wave per channel and draws all waves on a common time axis.
Selected waves can have their sample rate halved or doubled, be resampled by a
ratio of cycle sizes, amplified, measured for peak levels, and have samples
inserted or removed; files are saved as WAVE or raw.

The package holds the window program kelvoran and the command-line tool
kelvoran-batch, which runs the same operations on many files at once.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The run-time libraries (the toolkit, the C++ library) found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

if(KELVORAN_GUI AND KELVORAN_TESTS)
  # Builds the package from this tree and checks its contents, the desktop entry,
  # the AppStream record and the manual pages.
  add_test(NAME package_deb
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/package_check.sh ${CMAKE_BINARY_DIR}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(package_deb PROPERTIES TIMEOUT 300)
endif()
