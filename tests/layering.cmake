# The folders depend on each other only in the allowed directions.
add_test(NAME Layering.IncludesFollowTheArrows
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/include-arrows
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/include_arrows.cmake)
set_tests_properties(Layering.IncludesFollowTheArrows PROPERTIES LABELS unit)
