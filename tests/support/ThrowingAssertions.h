#pragma once
#include "platform/vcl/Assert.h"

#include <stdexcept>

namespace lumivox::test {

// A failed internal check, thrown instead of ending the test program. report
// (and what()) is the text the check would have shown.
struct AssertionStop : std::logic_error {
  explicit AssertionStop(const AnsiString& Report) : std::logic_error(Report), report(Report) {}
  AnsiString report;
};

// Turns a failed check into an AssertionStop for the object's lifetime.
class ThrowingAssertions {
public:
  ThrowingAssertions()
      : m_previous(
            setAssertionHandler([](const AnsiString& Report) { throw AssertionStop(Report); }))
  {
  }
  ~ThrowingAssertions() { setAssertionHandler(m_previous); }
  ThrowingAssertions(const ThrowingAssertions&) = delete;
  ThrowingAssertions& operator=(const ThrowingAssertions&) = delete;

private:
  AssertionHandler m_previous;
};

} // namespace lumivox::test
