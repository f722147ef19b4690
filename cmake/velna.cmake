# Batches of files compiled as one: the headers a large target's files share (the kit's own,
# Qt, GoogleTest) are parsed and instantiated once a batch instead of once a file, which more
# than halves the CPU time of a cold build. Names with internal linkage must therefore be
# unique across the files of a target.
option(VELNA_UNITY "Compile the kit's libraries and test programs in batches of files" ON)
function(velna_batches target)
  if(VELNA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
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
# leaves out (those of a library of their own). A hung program fails after TIMEOUT seconds
# (default 600), set well above its normal time under the sanitizers on a busy machine (the
# runtime and editor programs take about five minutes there, the others under two).
# BATCHES: the files are compiled in batches, as the libraries are (for the Qt-heavy ones).
function(velna_tests name dir)
  cmake_parse_arguments(ARG "BATCHES" "TIMEOUT" "EXCLUDE;DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velna_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_BATCHES)
    velna_batches(${name})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1;VELNA_TEST_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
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
