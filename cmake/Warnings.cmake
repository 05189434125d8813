# Compiler flags shared by every target of the project; not exported.
add_library(jwtmint_flags INTERFACE)
target_compile_options(jwtmint_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnull-dereference
  -Wimplicit-fallthrough
  "$<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor;-Wold-style-cast;-Woverloaded-virtual>")
if(JWTMINT_WERROR)
  target_compile_options(jwtmint_flags INTERFACE -Werror)
endif()
if(JWTMINT_SANITIZE)
  target_compile_options(jwtmint_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(jwtmint_flags INTERFACE -fsanitize=address,undefined)
  # GCC's flow analysis under the sanitizers reports uninitialised reads
  # inside std::variant that cannot happen.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(jwtmint_flags INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
if(JWTMINT_FUZZ)
  target_compile_options(jwtmint_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(jwtmint_flags INTERFACE -fsanitize=address,undefined)
endif()
