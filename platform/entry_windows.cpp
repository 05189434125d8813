// The wide-character start-up (-municode) enters at wmain. The program's
// entry is main, which takes its command line from the system (see
// StartProcess), so the start-up's own arguments are not passed on.
int ProgramEntry(int argc, char** argv) __asm__("main");

extern "C" int wmain(int, wchar_t**);

extern "C" int wmain(int, wchar_t**) {
  char* no_arguments[] = {nullptr};
  return ProgramEntry(0, no_arguments);
}
