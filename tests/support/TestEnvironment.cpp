// Compiled into every test program: what its cases, and the programs the
// end-to-end cases start, run with. Set here rather than as test properties,
// which take only one variable per test.
#include <cstdlib>

namespace {

const bool environmentSet = [] {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef LUMIVOX_TEST_DUMMY_VIDEO
  setenv("SDL_VIDEODRIVER", "dummy", 0);
#endif
  // Each partial repaint is checked against a whole one: a change that
  // invalidates too little ends the program under test with where it is.
  setenv("LUMIVOX_CHECK_PAINT", "1", 0);
  return true;
}();

} // namespace
