# Checks that every test's full name, as CTest lists it (folder, suite,
# instance and case of a parameterised test), is at most 100 characters, so
# that a failing test can be read and run again from its name in a listing.
# Run as: cmake -DBUILD_DIR=<build tree> -DCTEST=<ctest> -P check_test_names.cmake
cmake_minimum_required(VERSION 3.25)

set(most 100)
execute_process(COMMAND "${CTEST}" -N --test-dir "${BUILD_DIR}" OUTPUT_VARIABLE listed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N could not list the tests of ${BUILD_DIR}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" lines "${listed}")
list(LENGTH lines count)
if(count EQUAL 0)
  message(FATAL_ERROR "ctest -N listed no test in ${BUILD_DIR}")
endif()
set(failures "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
  string(LENGTH "${name}" length)
  if(length GREATER most)
    string(APPEND failures "\n  ${length}: ${name}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "test names over ${most} characters:${failures}")
endif()
message(STATUS "the ${count} test names fit in ${most} characters")
