# Cross build of the Windows x64 program with Debian's mingw-w64 (posix
# threads variant). The tests run under wine's loader when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian puts wine's 64-bit loader in wine's library folder, not on PATH.
find_program(JWTMINT_WINE_LOADER NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
if(NOT JWTMINT_WINE_LOADER)
  find_program(JWTMINT_WINE_LOADER NAMES wine64 wine)
endif()
if(JWTMINT_WINE_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${JWTMINT_WINE_LOADER})
endif()
