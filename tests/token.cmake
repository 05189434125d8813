# The committed table of escaped characters must be what the generator makes
# from the installed Unicode data.
find_program(JWTMINT_PYTHON3 NAMES python3 REQUIRED)
add_test(NAME token.json_escape_ranges.generate
  COMMAND ${JWTMINT_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/gen-json-escapes
    /usr/share/unicode/UnicodeData.txt ${CMAKE_CURRENT_BINARY_DIR}/json_escape_ranges.inc)
set_tests_properties(token.json_escape_ranges.generate PROPERTIES FIXTURES_SETUP json_escapes LABELS unit)
add_test(NAME token.json_escape_ranges.current
  COMMAND ${CMAKE_COMMAND} -E compare_files
    ${PROJECT_SOURCE_DIR}/token/json_escape_ranges.inc
    ${CMAKE_CURRENT_BINARY_DIR}/json_escape_ranges.inc)
set_tests_properties(token.json_escape_ranges.current PROPERTIES FIXTURES_REQUIRED json_escapes LABELS unit)
