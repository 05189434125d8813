# jwtmint_folder_sources(<var> <posix suffix> <windows suffix>): every .cpp
# file of the calling folder, less those that serve the other platform, whose
# names end in the other suffix (such as "_posix" or "_windows").
function(jwtmint_folder_sources var posix_suffix windows_suffix)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "${posix_suffix}\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "${windows_suffix}\\.cpp$")
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
