# Read by ctest (a test include file): one test per suite of the test program.
# The sanitizer build spends seconds starting its test program, mostly mapping
# and checking the instrumented binary, so there it starts once per suite
# rather than once per test. The caller sets ZD_TEST_PROGRAM, ZD_TEST_DIR,
# ZD_TEST_ENV and ZD_TEST_TIMEOUT.
if(NOT EXISTS "${ZD_TEST_PROGRAM}")
  # A test that fails, so that a missing build cannot look like an empty pass.
  add_test(zirudorave_tests_not_built "${ZD_TEST_PROGRAM}")
  return()
endif()

execute_process(
  COMMAND "${ZD_TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${ZD_TEST_DIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  add_test(zirudorave_tests_cannot_list "${ZD_TEST_PROGRAM}" --gtest_list_tests)
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column ("Suite." or "Prefix/Suite.  # TypeParam ...");
  # their tests follow, indented.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${ZD_TEST_PROGRAM}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES
      WORKING_DIRECTORY "${ZD_TEST_DIR}"
      ENVIRONMENT "${ZD_TEST_ENV}"
      TIMEOUT ${ZD_TEST_TIMEOUT})
  endif()
endforeach()
