// Test helper: a program that crashes at once (a write through a null
// pointer). Under the tests' Wine it must end at once with an error, never
// wait on a crash dialog that nobody would answer.
#include <cstdio>

int main() {
  std::puts("crashing on purpose");
  std::fflush(stdout);
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return 0;
}
