# Script half of add_gtest_suites (cmake/GTestSuites.cmake): lists a test program's cases and
# writes a CTest file with one test per suite, or with WHOLE_PROGRAM one test that runs every case
# in a shuffled order. Inputs: TEST_EXECUTABLE, TEST_AREA, TEST_ENVIRONMENT (a list of var=value),
# CTEST_FILE, WHOLE_PROGRAM, TEST_TIMEOUT (seconds, of each test written).
set(environment ${TEST_ENVIRONMENT})
# Listing is not a test: LeakSanitizer stays out of it, as it does for the other programs the build
# runs. A GUI program's start reaches fontconfig, whose cache blocks in a fresh folder outlive the
# process now and then, and that failed the build; the tests themselves judge leaks with the
# suppressions of the test command.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${environment} ASAN_OPTIONS=detect_leaks=0 ${TEST_EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE ${CTEST_FILE})
  message(FATAL_ERROR "${TEST_EXECUTABLE} could not list its tests (${result}):\n${listing}")
endif()

# A suite line has no leading blank and ends with a dot (a typed suite adds "  # TypeParam = ...").
# A suite whose every case is disabled gets no test.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([^ ]+)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_"
         AND NOT suite MATCHES "(^|/)DISABLED_")
    list(APPEND suites "${suite}")
    set(suite "")
  endif()
endforeach()

set(script "")
if(WHOLE_PROGRAM)
  # A program with no enabled case gets no test, as a suite without one gets none.
  if(suites)
    string(APPEND script
      "add_test([==[${TEST_AREA}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_shuffle]==])\n"
      "set_tests_properties([==[${TEST_AREA}]==] PROPERTIES TIMEOUT ${TEST_TIMEOUT} SKIP_RETURN_CODE 77 ENVIRONMENT [==[${environment}]==])\n")
  endif()
  file(WRITE ${CTEST_FILE} "${script}")
  return()
endif()
foreach(suite IN LISTS suites)
  set(name "${TEST_AREA}/${suite}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${TEST_TIMEOUT} SKIP_RETURN_CODE 77 ENVIRONMENT [==[${environment}]==])\n")
endforeach()
file(WRITE ${CTEST_FILE} "${script}")
