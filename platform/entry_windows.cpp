// The wide-character start-up (-municode) enters at wmain. The program's
// entry is main; it is handed no arguments, so that StartProcess reads the
// command line from the system.
int ProgramEntry(int argc, char** argv) __asm__("main");

extern "C" int wmain(int, wchar_t**);

extern "C" int wmain(int, wchar_t**) {
  char* no_arguments[] = {nullptr};
  return ProgramEntry(0, no_arguments);
}
