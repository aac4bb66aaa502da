# Run after the unit test program is built (cmake -P): lists its test suites and writes a CTest
# file with one test per suite, each running that suite's tests in one process.
#   TEST_EXECUTABLE  the test program
#   CTEST_FILE       the file to write
#   WORKING_DIR      where the tests run
#   TIMEOUT          seconds per suite

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed: ${result}")
endif()

set(content "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite's line starts at the margin: "Suite." or "Prefix/Suite.  # TypeParam = ...".
    if(line MATCHES "^([^ ]+)\\.")
        set(suite "${CMAKE_MATCH_1}")
    else()
        continue()
    endif()
    if(NOT suite MATCHES "^DISABLED_")
        string(APPEND content
            "add_test([=[${suite}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n"
            "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=] TIMEOUT ${TIMEOUT})\n")
    endif()
endforeach()

file(WRITE "${CTEST_FILE}" "${content}")
