# Writes a ctest file with one test for each GoogleTest suite of a test program, so that each
# suite runs in a process of its own with a bound scaled to its number of tests (run after the
# program links):
#   cmake -DPROGRAM=<file> -DNAME=<program name> -DOUT=<ctest file> -DWORKDIR=<folder>
#         -DBOUND=<seconds a test may take> -P test_suites.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NAME} does not list its tests (${result}):\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(text "# Made by test_suites.cmake from ${NAME} --gtest_list_tests.\n")
foreach(suite IN LISTS suites)
  # A hung test ends at its own bound (the program's watchdog); this bound is the backstop for
  # a suite's set-up and end.
  math(EXPR timeout "60 + ${BOUND} * ${count_${suite}}")
  if(timeout GREATER 3600)
    set(timeout 3600)
  endif()
  string(APPEND text
    "add_test(\"${NAME}:${suite}\" \"${PROGRAM}\" \"--gtest_filter=${suite}.*\")\n"
    "set_tests_properties(\"${NAME}:${suite}\" PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\""
    " TIMEOUT ${timeout} COST ${count_${suite}} ENVIRONMENT \"\${velna_test_environment}\")\n")
endforeach()
file(WRITE "${OUT}.new" "${text}")
file(RENAME "${OUT}.new" "${OUT}")
