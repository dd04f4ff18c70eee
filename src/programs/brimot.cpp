#include <cstdio>

int main() {
  std::fputs("brimot: not built yet\n", stderr);
  return 1;
}
