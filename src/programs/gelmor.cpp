/*
 * Writes one message to standard error and returns 1, a failure status.
 */
#include <cstdio>

int main() {
  std::fputs("gelmor: not built yet\n", stderr);
  return 1;
}
