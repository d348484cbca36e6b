#include <cstdio>

// Start of the layout editor. The window comes with the window backend.
int main()
{
  std::puts("Tessaplan");
  return 0;
}
