#include <cstdio>

int main() {
  std::puts("Ombrisca: the engine is being built; nothing to show yet.");
  return 0;
}
