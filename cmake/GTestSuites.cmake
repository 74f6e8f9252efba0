# One CTest test per GoogleTest suite, not per test case. Each test program start costs about a
# second under the sanitizers (the program's size, Qt's start, the leak check at exit), so a
# process per case spent most of the CI run starting programs. Running a suite in one process also
# checks that its cases leave nothing behind for the next one.
#
# add_gtest_suites(target area [ENVIRONMENT var=value...]): after each link the program lists its
# cases and a CTest file is written with one test "<area>/<suite>" running "--gtest_filter=<suite>.*".
#
# With TEST_WHOLE_PROGRAMS (CI) each program is instead one test "<area>" that runs all its cases in
# one process in a shuffled order (the seed is printed): a case that leaves a process-wide object
# behind (a settings store bound to another folder, a value it set) then fails a later case of any
# suite on any machine, where one process per suite hides it. It also starts each program once.
option(TEST_WHOLE_PROGRAMS "Run each test program as one CTest test, its cases shuffled" OFF)
# The one time limit of every CTest test, a suite or a whole program alike: CTest's --timeout does
# not shorten a limit a test was given, so the test command sets this and states it.
set(TEST_TIMEOUT 600 CACHE STRING "Seconds any CTest test may run before it fails")
function(add_gtest_suites target area)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "TEST_AREA=${area}"
      -D "TEST_ENVIRONMENT=${ARG_ENVIRONMENT}"
      -D "CTEST_FILE=${ctest_file}"
      -D "WHOLE_PROGRAM=${TEST_WHOLE_PROGRAMS}"
      -D "TEST_TIMEOUT=${TEST_TIMEOUT}"
      -P ${PROJECT_SOURCE_DIR}/cmake/ListGTestSuites.cmake
    VERBATIM)
  # CTest reads the list through a guard: a program that was not built (yet, or because it does
  # not compile) is one failing test "<area>/NOT_BUILT" instead of an error that ends the listing
  # of every other test.
  set(guard_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_guard.cmake")
  file(GENERATE OUTPUT "${guard_file}" CONTENT
"if(EXISTS [==[${ctest_file}]==])
  include([==[${ctest_file}]==])
else()
  add_test([==[${area}/NOT_BUILT]==] [==[$<TARGET_FILE:${target}>]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${guard_file}")
endfunction()
