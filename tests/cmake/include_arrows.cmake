# Reads every #include of app/, cli/, token/ and platform/ under SOURCE_DIR
# and fails on an include that runs against the layering:
#   app      -> app, cli, token, platform, and the build's generated jwtmint/ headers
#   cli      -> cli, platform
#   token    -> token, platform
#   platform -> platform
# System headers of Windows only in the Windows files (*_windows.*, *_cng.cpp).
# First the check must find each kind of fault in small trees made in WORK.

set(allowed_app app cli token platform jwtmint)
set(allowed_cli cli platform)
set(allowed_token token platform)
set(allowed_platform platform)
set(win32_headers windows.h winbase.h winnt.h winternl.h ntstatus.h bcrypt.h shellapi.h
  aclapi.h sddl.h accctrl.h processthreadsapi.h handleapi.h fileapi.h consoleapi.h io.h)

# Appends "file: include" for every include of the tree that is not allowed.
function(check_tree root out)
  set(faults "")
  foreach(folder app cli token platform)
    file(GLOB files ${root}/${folder}/*.c ${root}/${folder}/*.cpp ${root}/${folder}/*.hpp
      ${root}/${folder}/*.inc)
    foreach(path ${files})
      get_filename_component(name ${path} NAME)
      file(STRINGS ${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      foreach(line ${lines})
        if(line MATCHES "include[ \t]*\"([^\"/]+)/[^\"]*\"")
          list(FIND allowed_${folder} ${CMAKE_MATCH_1} at)
          if(at LESS 0)
            list(APPEND faults "${folder}/${name}: ${line}")
          endif()
        elseif(line MATCHES "include[ \t]*\"[^\"]*\"")
          # A header beside the file, named without its folder.
          list(APPEND faults "${folder}/${name}: ${line} (name the folder)")
        elseif(line MATCHES "include[ \t]*<([^>]+)>")
          string(TOLOWER "${CMAKE_MATCH_1}" header)
          list(FIND win32_headers "${header}" at)
          if(at GREATER_EQUAL 0 AND NOT name MATCHES "_windows\\.(c|cpp|hpp)$|_cng\\.cpp$")
            list(APPEND faults "${folder}/${name}: ${line} (Windows only)")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# The check itself: one tree per kind of fault.
set(cases
  "cli/reader.cpp|#include \"app/program.hpp\""
  "token/json.cpp|#include \"cli/command.hpp\""
  "platform/text.cpp|#include \"token/base64.hpp\""
  "platform/files_posix.cpp|#include <windows.h>"
  "cli/help.cpp|#include \"help.hpp\"")
set(index 0)
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  set(tree ${WORK}/case-${index})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "// A file of a tree with one fault.\n${line}\n#include <string>\n")
  check_tree(${tree} faults)
  list(LENGTH faults count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the check missed '${line}' in ${file}: ${faults}")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
file(REMOVE_RECURSE ${WORK})

check_tree(${SOURCE_DIR} faults)
if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "includes against the layering:\n  ${shown}")
endif()
