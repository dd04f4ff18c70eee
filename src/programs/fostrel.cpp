#include <cstdio>

int main() {
  std::fputs("fostrel: not built yet\n", stderr);
  return 1;
}
