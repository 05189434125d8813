# Records the source revision in a generated header, refreshed on every build
# but rewritten only when the revision changes.
set(JWTMINT_REVISION_HEADER ${CMAKE_BINARY_DIR}/generated/jwtmint/revision.hpp)
add_custom_target(jwtmint_revision
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DOUTPUT=${JWTMINT_REVISION_HEADER}
    -P ${PROJECT_SOURCE_DIR}/cmake/WriteRevision.cmake
  BYPRODUCTS ${JWTMINT_REVISION_HEADER}
  COMMENT "Recording the source revision"
  VERBATIM)
