# Second build trees made by the test command: the core, GUI and playback tests
# under AddressSanitizer and UndefinedBehaviorSanitizer (the GUI tests only there:
# they check windows, not arithmetic the optimiser could change), the playback tests under
# ThreadSanitizer, and the fuzz targets with clang. Each builds only
# what its test runs, and each runs through CTest so the test command ends with one
# summary.
include(ExternalProject)

# Make passes its job slots down through $(MAKE), so the nested build stays within
# the outer -j.
function(kelvoran_nested_build_command out)
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(${out} "$(MAKE)" ${ARGN} PARENT_SCOPE)
  else()
    set(${out} ${CMAKE_COMMAND} --build <BINARY_DIR> -j2 --target ${ARGN} PARENT_SCOPE)
  endif()
endfunction()

set(KELVORAN_NESTED_ARGS
  -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
  -DKELVORAN_WERROR=${KELVORAN_WERROR}
  -DKELVORAN_GUI=OFF
  -DKELVORAN_BENCH=OFF
  -DKELVORAN_SANITIZER_TESTS=OFF
  -DKELVORAN_FUZZ_TESTS=OFF)

if(KELVORAN_SANITIZER_TESTS)
  # The core tests and, where the GUI is built, the GUI tests.
  if(KELVORAN_GUI)
    kelvoran_nested_build_command(sanitized_build kelvoran_core_tests kelvoran_gui_tests kelvoran_audio_output_tests)
  else()
    kelvoran_nested_build_command(sanitized_build kelvoran_core_tests)
  endif()
  ExternalProject_Add(kelvoran_sanitized
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/sanitized
    PREFIX ${CMAKE_BINARY_DIR}/sanitized-ep
    # -O1 with line tables: the tests run quickly enough under the sanitizers and
    # the tree builds in a fraction of the time of an optimised one.
    CMAKE_ARGS ${KELVORAN_NESTED_ARGS}
      -DCMAKE_BUILD_TYPE=Debug
      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
      -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      "-DKELVORAN_SANITIZE=address,undefined"
      -DKELVORAN_GUI=${KELVORAN_GUI}
    BUILD_COMMAND ${sanitized_build}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    TEST_COMMAND "")
  add_test(NAME core_tests_sanitized
    COMMAND ${CMAKE_BINARY_DIR}/sanitized/tests/core/kelvoran_core_tests --gtest_brief=1)
  set_tests_properties(core_tests_sanitized PROPERTIES
    TIMEOUT 900
    ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:print_stacktrace=1:detect_leaks=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  if(KELVORAN_GUI)
    # Every command while the device plays, under AddressSanitizer here and under
    # ThreadSanitizer in a tree of its own: nothing the player reads may be freed
    # or written.
    add_test(NAME playback_commands_sanitized
      COMMAND ${CMAKE_BINARY_DIR}/sanitized/tests/audio/kelvoran_audio_output_tests
        --gtest_filter=PlaybackCommands.* --gtest_brief=1)
    set_tests_properties(playback_commands_sanitized PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:print_stacktrace=1:detect_leaks=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
    kelvoran_nested_build_command(threads_build kelvoran_audio_output_tests)
    ExternalProject_Add(kelvoran_threads
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${CMAKE_BINARY_DIR}/threads
      PREFIX ${CMAKE_BINARY_DIR}/threads-ep
      CMAKE_ARGS ${KELVORAN_NESTED_ARGS}
        -DCMAKE_BUILD_TYPE=Debug
        "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
        -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
        -DKELVORAN_SANITIZE=thread
        -DKELVORAN_GUI=ON
      BUILD_COMMAND ${threads_build}
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      TEST_COMMAND "")
    add_test(NAME playback_commands_threads
      COMMAND ${CMAKE_BINARY_DIR}/threads/tests/audio/kelvoran_audio_output_tests
        --gtest_filter=PlaybackCommands.* --gtest_brief=1)
    set_tests_properties(playback_commands_threads PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")

    # The GUI suites, as tests/gui registers them in a tree without this one.
    # The toolkit's own caches look like leaks at exit.
    include(${PROJECT_SOURCE_DIR}/cmake/gui_tests.cmake)
    file(GLOB gui_test_sources ${PROJECT_SOURCE_DIR}/tests/gui/*.cpp)
    kelvoran_gui_test_suites(PROGRAM ${CMAKE_BINARY_DIR}/sanitized/tests/gui/kelvoran_gui_tests PREFIX gui_sanitized
      SOURCES ${gui_test_sources} DISPLAYS new wm
      ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:print_stacktrace=1:detect_leaks=0"
                  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  endif()
endif()

if(KELVORAN_FUZZ_TESTS)
  find_program(KELVORAN_CLANGXX clang++)
  if(KELVORAN_CLANGXX)
    kelvoran_nested_build_command(fuzz_build kelvoran_fuzz_targets)
    ExternalProject_Add(kelvoran_fuzz
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz-clang
      PREFIX ${CMAKE_BINARY_DIR}/fuzz-clang-ep
      CMAKE_ARGS ${KELVORAN_NESTED_ARGS}
        -DCMAKE_CXX_COMPILER=${KELVORAN_CLANGXX}
      BUILD_COMMAND ${fuzz_build}
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      TEST_COMMAND "")
    # A short run of each target over a fresh copy of its seeds; the seeds stay as
    # committed. Nine seconds each keeps the seven near a minute.
    include(${PROJECT_SOURCE_DIR}/fuzz/targets.cmake)
    foreach(target IN LISTS KELVORAN_FUZZ_TARGETS)
      add_test(NAME fuzz_${target}
        COMMAND ${CMAKE_COMMAND}
          -DFUZZER=${CMAKE_BINARY_DIR}/fuzz-clang/fuzz/${target}
          -DSEEDS=${PROJECT_SOURCE_DIR}/fuzz/corpus/${target}
          -DWORK=${CMAKE_BINARY_DIR}/fuzz-runs/${target}
          -DSECONDS=9
          -DRUNS=500000
          -P ${PROJECT_SOURCE_DIR}/cmake/fuzz_run.cmake)
      set_tests_properties(fuzz_${target} PROPERTIES TIMEOUT 120)
    endforeach()
  else()
    message(STATUS "clang++ not found: the fuzz targets are not built or run")
  endif()
endif()
