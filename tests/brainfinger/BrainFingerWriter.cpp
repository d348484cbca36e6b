// Writes each level of its arguments into the shared level, in order.
#include "brainfinger/BrainFinger.h"

#include <cstdlib>

int main(int argc, char** argv)
{
  for (int i = 1; i < argc; ++i)
    SetValue(std::atoi(argv[i]));
  return 0;
}
