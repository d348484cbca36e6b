/*
 * Checks that a failed assertion reports its expression, file name and line, and that the checked
 * function does not carry on. ThrowingAssertions turns the stop into an exception that a test can
 * catch, while the death test keeps the default handler and lets a child process end.
 */
#include "platform/vcl/Assert.h"

#include "platform/vcl/MessageBox.h"
#include "support/ThrowingAssertions.h"

#include <gtest/gtest.h>

namespace {

using lumivox::test::AssertionStop;
using lumivox::test::ThrowingAssertions;

// The assertion has to stand exactly three lines below this one. A line put in between, even a
// comment, needs a new offset here.
constexpr int kCheckLine = __LINE__ + 3;
int checkedHalf(int n)
{
  LUMIVOX_ASSERT(n % 2 == 0);
  return n / 2;
}

} // namespace

TEST(Assert, AFailedCheckReportsExpressionFileAndLineAndGoesNoFurther)
{
  ThrowingAssertions scope;
  EXPECT_EQ(checkedHalf(4), 2);
  try {
    checkedHalf(3);
    ADD_FAILURE() << "the check let the call go on";
  } catch (const AssertionStop& stop) {
    EXPECT_EQ(stop.report, "Assertion failed: n % 2 == 0, file AssertTest.cpp, line " +
                               std::to_string(kCheckLine));
  }
}

TEST(Assert, AGivenSourceAndLineAreReportedAsGiven)
{
  EXPECT_EQ(lumivox::assertionReport("IniFile->IniFile", "StringIniFileItem.cpp", 24),
            "Assertion failed: IniFile->IniFile, file StringIniFileItem.cpp, line 24");
}

TEST(AssertDeathTest, TheDefaultHandlerShowsTheReportAndStopsTheProgram)
{
  // The block runs in a child process, so the presenter set there does not reach other tests. It
  // prints to stderr because that is the stream the pattern is matched against.
  EXPECT_DEATH(
      {
        lumivox::setMessageBoxPresenter([](const WideString& text, const WideString&, int) {
          std::fprintf(stderr, "box: %s\n", std::string(text.begin(), text.end()).c_str());
          return IDOK;
        });
        checkedHalf(5);
      },
      "box: Assertion failed: n % 2 == 0, file AssertTest.cpp");
}
