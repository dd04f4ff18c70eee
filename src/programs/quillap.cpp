#include <cstdio>

int main() {
  std::fputs("quillap: not built yet\n", stderr);
  return 1;
}
