# Memory checks: a handful of runs of the program under valgrind. A sanitized
# program cannot run under valgrind, so a sanitized build also makes a plain
# copy of the program in a build folder of its own. Without valgrind the
# check reports itself skipped.
find_program(JWTMINT_VALGRIND valgrind)
if(JWTMINT_SANITIZE AND JWTMINT_VALGRIND)
  include(ExternalProject)
  ExternalProject_Add(jwtmint_plain
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/plain
    CMAKE_ARGS
      -DCMAKE_BUILD_TYPE=Debug
      -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
      -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DJWTMINT_WERROR=${JWTMINT_WERROR}
      -DJWTMINT_SANITIZE=OFF
      -DJWTMINT_TESTS=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jwtmint
    BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/plain/jwtmint
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
  set(jwtmint_plain_program ${CMAKE_BINARY_DIR}/plain/jwtmint)
elseif(JWTMINT_SANITIZE)
  set(jwtmint_plain_program "")
else()
  set(jwtmint_plain_program $<TARGET_FILE:jwtmint>)
endif()
# The tests' help text, for checks that are no C++.
add_executable(help_text tools/help_text.cpp)
target_include_directories(help_text PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(help_text PRIVATE jwtmint_flags)
add_test(NAME faults.valgrind
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/valgrind-runs "${jwtmint_plain_program}"
    $<TARGET_FILE:help_text>)
set_tests_properties(faults.valgrind PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS e2e)
