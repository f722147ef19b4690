# Batches of files compiled as one: the headers a large target's files share (the kit's own,
# Qt, GoogleTest) are parsed and instantiated once a batch instead of once a file, which more
# than halves the CPU time of a cold build. Names with internal linkage must therefore be
# unique across the files of a target.
option(VELNA_UNITY "Compile the kit's libraries and test programs in batches of files" ON)
function(velna_batches target)
  if(VELNA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    set_property(GLOBAL APPEND PROPERTY VELNA_BATCHED_TARGETS ${target})
  endif()
endfunction()

# Every batched target parses as one unit, so moving files between batches never breaks a
# build: one test a target, each bounded alone. Called once every target is defined.
function(velna_whole_target_tests)
  get_property(targets GLOBAL PROPERTY VELNA_BATCHED_TARGETS)
  foreach(target IN LISTS targets)
    add_test(NAME whole_targets:${target}
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DONLY=${target}
                     -P ${PROJECT_SOURCE_DIR}/cmake/whole_targets.cmake)
    # Started among the first: each is one long process.
    set_tests_properties(whole_targets:${target} PROPERTIES TIMEOUT 900 COST 100)
  endforeach()
endfunction()

# One library per source folder: every .cpp below it, except the folders it leaves out.
# ALONE: each file compiled alone (sources compiled again with other options elsewhere).
function(velna_library name dir)
  cmake_parse_arguments(ARG "ALONE" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    if(VELNA_SHARED_LIBS)
      add_library(${name} SHARED ${srcs})
    else()
      add_library(${name} STATIC ${srcs})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(NOT ARG_ALONE)
      velna_batches(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test program per library: every .cpp below the test folder, except the folders it
# leaves out (those of a library of their own). ctest sees each of its suites as a test of its
# own, run in a process of its own; a test that runs past VELNA_TEST_BOUND seconds (600 by
# default) ends its program and is named.
# BATCHES: the files are compiled in batches, as the libraries are (for the Qt-heavy ones).
set(VELNA_TEST_BOUND 600 CACHE STRING "Seconds one test may take before it counts as hung")
function(velna_tests name dir)
  cmake_parse_arguments(ARG "BATCHES" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velna_test_support velna_test_main GTest::gtest GTest::gmock)
  if(ARG_BATCHES)
    velna_batches(${name})
  endif()
  # The suites are listed once the program links; until then (or when it does not build) ctest
  # sees one test that fails and says so.
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DNAME=${name} -DOUT=${suites}
            -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR} -DBOUND=${VELNA_TEST_BOUND}
            -P ${PROJECT_SOURCE_DIR}/cmake/test_suites.cmake
    VERBATIM)
  set(environment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1;VELNA_TEST_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures;VELNA_TEST_BOUND=${VELNA_TEST_BOUND}")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE "${include}"
    "set(velna_test_environment \"${environment}\")\n"
    "if(EXISTS \"${suites}\")\n"
    "  include(\"${suites}\")\n"
    "else()\n"
    "  add_test(\"${name}:not-built\" \"${CMAKE_COMMAND}\" -E false)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# A target that runs where the sanitizers' runtimes cannot (the installer stub, a library
# preloaded into it): built without them and with its frame pointers as the compiler likes.
function(velna_without_sanitizers target)
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${target} ${property})
    if(options)
      list(FILTER options EXCLUDE REGEX "sanitize|omit-frame-pointer")
      set_target_properties(${target} PROPERTIES ${property} "${options}")
    endif()
  endforeach()
endfunction()
