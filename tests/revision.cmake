# The revision header: the checkout's HEAD, zeros elsewhere, rewritten only on change.
find_package(Git QUIET)
if(GIT_FOUND)
  add_test(NAME Revision.RecordsTheOwnCheckoutsHead
    COMMAND ${CMAKE_COMMAND}
      -DSCRIPT=${PROJECT_SOURCE_DIR}/cmake/WriteRevision.cmake
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/revision-check
      -DGIT=${GIT_EXECUTABLE}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/revision_check.cmake)
  set_tests_properties(Revision.RecordsTheOwnCheckoutsHead PROPERTIES LABELS unit)
endif()
