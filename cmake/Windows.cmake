# Windows builds: Unicode system calls of Windows 10, and programs linked
# statically so that they import only system libraries.
target_compile_definitions(jwtmint_flags INTERFACE
  UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
target_link_options(jwtmint_flags INTERFACE -static)
