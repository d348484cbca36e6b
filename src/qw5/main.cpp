#include <cstdio>

// Start of the gaze program. The window comes with the window backend.
int main()
{
  std::puts("Lumivox 5");
  return 0;
}
