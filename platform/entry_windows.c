// The wide-character start-up (-municode) enters at wmain, which leads to
// the program's entry, main. In C main is a function that another may call,
// as it may not in C++. main reads the command line from the system
// (StartProcess), so it is handed none.
#include <stddef.h>

int main(int argc, char** argv);
int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
  (void)argc;
  (void)argv;
  char* no_arguments[] = {NULL};
  return main(0, no_arguments);
}
