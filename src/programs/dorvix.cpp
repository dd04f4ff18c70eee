#include <cstdio>

int main() {
  std::fputs("dorvix: not built yet\n", stderr);
  return 1;
}
