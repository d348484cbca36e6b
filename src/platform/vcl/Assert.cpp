/*
 * Turns a failed check into one line of report text, hands it to a replaceable process-wide
 * handler and ends the program if that handler returns.
 */
#include "platform/vcl/Assert.h"

#include "platform/vcl/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumivox {
namespace {

void showAndAbort(const AnsiString& report)
{
  std::fprintf(stderr, "%s\n", report.c_str());
  MessageBoxA(report, "Error", MB_OK | MB_ICONERROR);
}

AssertionHandler& currentHandler()
{
  // Built on first use, so a check that fails while other files' statics are still being
  // constructed finds a handler here.
  static AssertionHandler handler = showAndAbort;
  return handler;
}

} // namespace

AssertionHandler setAssertionHandler(AssertionHandler handler)
{
  AssertionHandler previous = std::move(currentHandler());
  currentHandler() = handler ? std::move(handler) : AssertionHandler(showAndAbort);
  return previous;
}

AnsiString assertionReport(const char* expression, const char* file, int line)
{
  // Only '/' separates folders: "src/vcl/Canvas.cpp" gives "Canvas.cpp", and a name without one is
  // used whole.
  const char* name = std::strrchr(file, '/');
  name = name ? name + 1 : file;
  return AnsiString("Assertion failed: ") + expression + ", file " + name + ", line " +
         std::to_string(line);
}

void assertionFailed(const char* expression, const char* file, int line)
{
  AnsiString report = assertionReport(expression, file, line);
  AssertionHandler handler = currentHandler(); // a copy: the handler may replace itself
  handler(report);
  std::abort();
}

} // namespace lumivox
