/*
 * Runs the dial-up layer against a scripted service, so no modem or real connection is involved. A
 * table of three functions, which list the entries, dial and hang up, goes into a TmsRas together
 * with a callback for messages, and dialUpThrough turns that into the Dial and HangUp pair. Dial
 * returns the reason for a failure. An empty string means a connection, but it also comes back
 * when nothing was dialled, and then the callback has been given a message instead.
 */
#include "qw5/mail/DialUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lumivox::test {

namespace {

using qw5::DialResult;

// A dial-up service that answers as the test says, writing down what it is asked.
struct ScriptedRas {
  std::vector<AnsiString> entries = {"Home", "Work"};
  DialResult answer = DialResult::Connected;
  std::vector<std::string> calls;
  qw5::RasFunctions table()
  {
    // The functions reach the script through its address, so it must outlive the TmsRas that holds
    // them. A change of answer made after this call still counts.
    return {[this] { return entries; },
            [this](const AnsiString& Entry, int& Code) {
              calls.push_back("dial " + Entry);
              // Only a failed dial carries a code, which the test finds again in the text
              // "Dialling failed (678)".
              Code = answer == DialResult::Failed ? 678 : 0;
              return answer;
            },
            [this] { calls.push_back("hang up"); }};
  }
};

TEST(DialUp, WithoutAServiceTheMissingServiceIsToldAndNothingIsDialled)
{
  std::vector<AnsiString> Boxes;
  auto Ras = std::make_shared<qw5::TmsRas>(qw5::notInstalledRas(),
                                           [&](const AnsiString& M) { Boxes.push_back(M); });
  EXPECT_FALSE(Ras->GetInstalled());
  qw5::DialUp Dial = qw5::dialUpThrough(Ras);
  EXPECT_EQ(Dial.Dial("Home"), "");
  EXPECT_EQ(Ras->Service(), "");
  EXPECT_EQ(Boxes,
            std::vector<AnsiString>{"TmsRas component was unable to detect\rRAS on your system."});
  // Hanging up when nothing was dialled has to be harmless, so the call only needs to return.
  Dial.HangUp();
}

TEST(DialUp, EveryWayADialEndsIsToldAndAFailedOneHungUpFirst)
{
  // The first row shows that the entry is matched without regard to case but passed on as it was
  // given: "home" finds "Home" and is dialled as "home".
  struct Case {
    const char* name;
    const char* entry;
    DialResult answer;
    AnsiString reason; // empty: connected
    std::vector<std::string> calls;
    std::vector<AnsiString> boxes;
  };
  const Case Cases[] = {
      {"connected, any letter case", "home", DialResult::Connected, "", {"dial home"}, {}},
      {"timed out",
       "Home",
       DialResult::TimedOut,
       "Operation timed out",
       {"dial Home", "hang up"},
       {}},
      {"failed", "Work", DialResult::Failed, "Dialling failed (678)", {"dial Work", "hang up"}, {}},
      {"cancelled",
       "Work",
       DialResult::Cancelled,
       "Operation has been canceled",
       {"dial Work", "hang up"},
       {}},
      // An unknown entry is no entry: there is nothing to dial.
      {"unknown entry", "Holiday", DialResult::Connected, "", {}, {"Invalid service name"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    ScriptedRas Script;
    Script.answer = C.answer;
    std::vector<AnsiString> Boxes;
    auto Ras = std::make_shared<qw5::TmsRas>(Script.table(),
                                             [&](const AnsiString& M) { Boxes.push_back(M); });
    EXPECT_TRUE(Ras->GetInstalled());
    qw5::DialUp Dial = qw5::dialUpThrough(Ras);
    // The hang-up of a failed dial came before the failure is told.
    EXPECT_EQ(Dial.Dial(C.entry), C.reason);
    EXPECT_EQ(Script.calls, C.calls);
    EXPECT_EQ(Boxes, C.boxes);
    // An unknown entry also gives an empty reason, so the list of calls is needed to tell a real
    // connection from it. Only a connection is left open for the caller to hang up.
    if (C.reason.empty() && !C.calls.empty()) {
      Dial.HangUp();
      EXPECT_EQ(Script.calls.back(), "hang up");
    }
  }
}

} // namespace

} // namespace lumivox::test
