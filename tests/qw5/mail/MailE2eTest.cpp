// Qw5 on a mail layout, worked by dwell with the real pointer: the sent
// mail on the grid, sorted, and the first row of each order deleted.
#include "Qw5E2e.h"
#include "layout/LayoutRecords.h"
#include "platform/os/CodePage.h"

#include <fstream>

using namespace lumivox::e2e;

namespace {

Tqwbutton eventCell(Tevent Event, const WideString& Caption, int Next, int Fail)
{
  Tqwbutton b;
  b.Buttontype = bEVENT;
  b.Event = Event;
  b.Caption = Caption;
  b.NextState = Next;
  b.NextStateOnEventFail = Fail;
  return b;
}

// State 0 opens the sent mail; state 1 shows it over the top row with the
// orders and Delete below.
void writeMailLayout(const E2eSession& S)
{
  Tprogram P;
  P.Language = English;
  P.Layouts[0] = wsEDITOR;
  P.Layouts[1] = wsMAILLIST;
  P.States[0].ColorScheme.Buttoncolor = 0xF0E6DC;
  P.States[0][1] = eventCell(eLOADSENTMAIL, u"Sent mail", 1, 0);
  P.States[1].ColorScheme.Buttoncolor = 0xC0FFC0;
  P.States[1][4] = eventCell(eSORTMAILLISTFROMATOZ, u"From A-Z", 1, 1);
  P.States[1][6] = eventCell(eSORTMAILLISTDATEOLDESTFIRST, u"Oldest first", 1, 1);
  P.States[1][10] = eventCell(eDELETESELECTEDMAIL, u"Delete", 1, 0);
  P.SaveProgram(lumivox::fromUtf8((S.data() / "layouts" / "Mail.qwl").string()));
}

// A message as another mail program leaves it in the folder.
void writeSent(const E2eSession& S, int N, const std::string& To, const std::string& Subject,
               const std::string& Date)
{
  std::filesystem::create_directories(S.data() / "mail" / "sentmail");
  std::ofstream(S.data() / "mail" / "sentmail" / (std::to_string(N) + ".kqm"), std::ios::binary)
      << "From: me@example.org\r\nTo: " << To << "\r\nSubject: " << Subject << "\r\nDate: " << Date
      << "\r\n\r\nHello\r\n.\r\n";
}

bool sentExists(const E2eSession& S, int N)
{
  return std::filesystem::exists(S.data() / "mail" / "sentmail" / (std::to_string(N) + ".kqm"));
}

} // namespace

TEST(Qw5Mail, TheSentMailIsSortedAndItsFirstRowDeletedByDwell)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  S.setSetting("Path", "DefaultLayout", "layouts\\Mail.qwl");
  writeMailLayout(S);
  writeSent(S, 1, "carl@example.org", "Zoo", "Tue, 07 Jan 2020 16:30:00 +0000");
  writeSent(S, 2, "Bob <bob@example.org>", "Bil", "Sun, 05 Jan 2020 14:00:00 +0000");
  writeSent(S, 3, "alice@example.org", "Kage", "Mon, 06 Jan 2020 08:00:00 +0000");
  writeSent(S, 4, "dora@example.org", "Te", "Thu, 02 Jan 2020 10:00:00 +0000");
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();

  // Onto a cell from off the window, as the eyes come back to the grid.
  const auto Rest = [&](Cell C) {
    S.movePointer(Q.client().right() + 60, Q.cell(C).midY());
    std::this_thread::sleep_for(150ms);
    Q.pointAt(C);
  };
  const lumivox::e2e::Rect List{Q.client().X, Q.client().Y, Q.client().W, Q.cell({0, 0}).H};
  const auto PressChangingList = [&](Cell C) {
    const Screen Before = S.grab();
    Rest(C);
    return S.waitScreen([&](const Screen& Now) { return Now.differences(Before, List) > 50; },
                        6s) &&
           S.waitStill(Q.client(), 5s, 300ms);
  };

  // Sent mail: the list takes the top row, in the mail list's colours.
  const Rgb Start = Q.fill({0, 1});
  Rest({1, 0});
  ASSERT_TRUE(S.waitScreen(
      [&](const Screen& Now) {
        return !near(Q.fill(Now, {0, 1}), Start, 4);
      },
      6s))
      << "the sent mail did not open: " << S.shot("no-list");
  ASSERT_TRUE(S.waitStill(Q.client(), 5s, 300ms));
  S.shot("sent-mail-newest-first");

  // From A-Z puts alice first; Delete takes her message.
  ASSERT_TRUE(PressChangingList({0, 1})) << S.shot("not-sorted-by-sender");
  S.shot("sorted-by-sender");
  ASSERT_TRUE(PressChangingList({2, 2})) << S.shot("not-deleted");
  EXPECT_TRUE(waitFor([&] { return !sentExists(S, 3); }, 2s)) << S.shot("alice-kept");
  EXPECT_TRUE(sentExists(S, 1) && sentExists(S, 2) && sentExists(S, 4));

  // Oldest first puts dora's first (Bob's led A-Z); Delete takes hers.
  ASSERT_TRUE(PressChangingList({2, 1})) << S.shot("not-sorted-by-date");
  ASSERT_TRUE(PressChangingList({2, 2})) << S.shot("not-deleted-again");
  EXPECT_TRUE(waitFor([&] { return !sentExists(S, 4); }, 2s)) << S.shot("dora-kept");
  EXPECT_TRUE(sentExists(S, 1) && sentExists(S, 2));
  EXPECT_TRUE(S.running());
}
