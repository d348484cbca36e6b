// Qw5 on a mail layout, worked by dwell with the real pointer: the sent
// mail on the grid, sorted, and the first row of each order deleted.
#include "E2eLayouts.h"
#include "Qw5E2e.h"
#include "layout/LayoutRecords.h"
#include "platform/os/CodePage.h"

#include <fstream>

using namespace lumivox::e2e;

namespace {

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

namespace {

Tqwbutton kindCell(Tbuttontype Type, const WideString& Caption, int Next, int Ok, int Cancel)
{
  Tqwbutton b = eventCell(eNONE, Caption, Next, Cancel);
  b.Buttontype = Type;
  b.Intparameter = Ok;
  return b;
}

// 0 the editor with a letter, 1 the sent mail, 2 a mail shown, 3 the reply,
// 4 its body in the editor.
void writeReplyLayout(const E2eSession& S)
{
  Tprogram P;
  P.Language = English;
  P.Layouts[0] = wsEDITOR;
  P.Layouts[1] = wsMAILLIST;
  P.Layouts[2] = wsSHOWMAIL;
  P.Layouts[3] = wsSHOWOUTGOINGMAIL;
  P.Layouts[4] = wsEDITOR;
  P.States[0][1] = kindCell(bCHAR, u"a", 0, 0, 0);
  P.States[0][1].Parameter = u"a";
  P.States[0][2] = eventCell(eLOADSENTMAIL, u"Sent mail", 1, 0);
  P.States[1][4] = eventCell(eSHOWSELECTEDMAIL, u"Read", 2, 1);
  P.States[2][2] = eventCell(ePAGEDOWNPREVIEWPANE, u"Page down", 2, 2);
  P.States[2][6] = eventCell(ePREPAREREPLYSELECTEDMAIL, u"Reply", 3, 2);
  P.States[3][2] = kindCell(bSTARTINPUTTEXT, u"Write", 4, 3, 3);
  P.States[3][11] = eventCell(eNONE, u"Editor", 0, 0);
  P.States[3][11].Buttontype = bSTATECHANGE;
  P.States[4][1] = kindCell(bCHAR, u"b", 4, 4, 4);
  P.States[4][1].Parameter = u"b";
  P.States[4][5] = eventCell(eSTARTOFMAIL, u"Top", 4, 4);
  P.States[4][6] = kindCell(bENDINPUTTEXTOK, u"OK", 3, 3, 3);
  P.States[4][7] = kindCell(bENDINPUTTEXTCANCEL, u"Cancel", 3, 3, 3);
  P.SaveProgram(lumivox::fromUtf8((S.data() / "layouts" / "Mail.qwl").string()));
}

} // namespace

TEST(Qw5Mail, AMailIsReadPagedAndAnsweredByDwellAndTheDocumentStays)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  S.setSetting("Path", "DefaultLayout", "layouts\\Mail.qwl");
  writeReplyLayout(S);
  std::filesystem::create_directories(S.data() / "mail" / "sentmail");
  {
    std::ofstream Kqm(S.data() / "mail" / "sentmail" / "1.kqm", std::ios::binary);
    std::ofstream Bdy(S.data() / "mail" / "sentmail" / "1.bdy", std::ios::binary);
    Kqm << "From: me@example.org\r\nTo: bob@example.org\r\nSubject: Long\r\n"
           "Date: Tue, 07 Jan 2020 16:30:00 +0000\r\n\r\n";
    for (int i = 1; i <= 120; ++i) {
      Kqm << "Line " << i << "\r\n";
      Bdy << "Line " << i << "\r\n";
    }
    Kqm << ".\r\n";
  }
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  const lumivox::e2e::Rect Editor = Q.cell(english::Editor).inset(4);
  const lumivox::e2e::Rect Client = Q.client();

  // The document: one letter typed by dwell.
  ASSERT_TRUE(Q.pressWatching({1, 0}, Editor)) << S.shot("no-letter");
  ASSERT_TRUE(S.waitStill(Client, 5s, 1000ms));
  const Screen Typed = S.grab();

  // Each press waits for what the next state shows where it differs.
  const auto Area = [&](Cell C) { return Q.cell(C).inset(6); };
  const auto White = [&](const Screen& Now, Cell C) {
    const lumivox::e2e::Rect R = Area(C);
    return Now.countColour(R, Rgb{255, 255, 255}, 4) > R.W * R.H * 8 / 10;
  };
  const auto PressUntil = [&](Cell C, const std::function<bool(const Screen&)>& Done) {
    S.movePointer(Q.client().right() + 60, Q.cell(C).midY());
    std::this_thread::sleep_for(150ms);
    Q.pointAt(C);
    return S.waitScreen(Done, 6s) && S.waitStill(Client, 5s, 300ms);
  };
  ASSERT_TRUE(PressUntil({2, 0}, [&](const Screen& Now) {
    return White(Now, {1, 0});
  })) << S.shot("no-sent-mail");
  ASSERT_TRUE(PressUntil({0, 1}, [&](const Screen& Now) {
    return White(Now, {1, 1});
  })) << S.shot("not-read");
  S.shot("mail-read");
  const lumivox::e2e::Rect Preview{Client.X + 4, Client.Y + Client.H / 2, Client.W / 2 - 8,
                                   Client.H / 2 - 8};
  ASSERT_TRUE(Q.pressWatching({2, 0}, Preview)) << S.shot("not-paged");
  S.shot("mail-paged");
  ASSERT_TRUE(PressUntil({2, 1}, [&](const Screen& Now) {
    return darkPixels(Now, Area({3, 2})) > 50;
  })) << S.shot("no-reply");
  S.shot("reply");

  // The body in the editor, a line with a letter put first, then
  // cancelled: the document back.
  ASSERT_TRUE(PressUntil({2, 0}, [&](const Screen& Now) {
    return !White(Now, {1, 1});
  })) << S.shot("no-body-edit");
  S.shot("body-in-editor");
  EXPECT_GT(S.grab().differences(Typed, Editor), 50) << "the editor shows the document";
  ASSERT_TRUE(Q.pressWatching({1, 1}, Editor)) << S.shot("no-new-first-line");
  ASSERT_TRUE(Q.pressWatching({1, 0}, Editor)) << S.shot("no-body-letter");
  S.shot("body-edited");
  ASSERT_TRUE(PressUntil({3, 1}, [&](const Screen& Now) {
    return White(Now, {1, 1});
  })) << S.shot("not-cancelled");
  ASSERT_TRUE(PressUntil({3, 2}, [&](const Screen& Now) {
    return !White(Now, {1, 1});
  })) << S.shot("not-back");
  ASSERT_TRUE(S.waitStill(Client, 5s, 500ms));
  S.shot("document-back");
  EXPECT_LT(S.grab().differences(Typed, Editor), 40) << S.shot("document-lost");
  EXPECT_TRUE(S.running());
}
