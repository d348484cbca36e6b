// The mail list: a folder of messages from other mail programs in each of
// the six orders, the folder views, and deleting a message.
#include "MailAreaTestSupport.h"

#include <fstream>
#include <sstream>

using lumivox::test::foreignMessage;
using lumivox::test::MailDesk;
using lumivox::test::simpleMessage;
using lumivox::test::storeMessage;

namespace {

using Rows = std::vector<std::string>;

std::string fixture(const std::string& Name)
{
  std::ifstream In(std::string(LUMIVOX_TEST_DATA_DIR) + "/fixtures/" + Name, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

std::time_t utc(int Year, int Month, int Day, int Hour = 12)
{
  std::tm T{};
  T.tm_year = Year - 1900;
  T.tm_mon = Month - 1;
  T.tm_mday = Day;
  T.tm_hour = Hour;
  return timegm(&T);
}

const std::string Alice = "Alice <alice@example.org>";
const std::string Bob = "bob <bob@example.org>";
const std::string Carl = "carl@example.org";
const std::string Ojvind = "\xD8jvind \xC5s <oj@example.dk>";
const std::string Zed = "zed@example.org";

// An inbox as other programs left it: two written by GMime, three by hand
// (8-bit headers without a charset, base64 words, no date), under the
// numbers a fetch gave them.
void otherProgramsInbox(const MailDesk& d)
{
  d.store.write("mail\\inbox\\3.kqm", foreignMessage("Alice <alice@example.org>", "me@example.org",
                                                     "Middag", utc(2020, 1, 3), "Kl. 18\n"));
  d.store.write("mail\\inbox\\9.kqm", foreignMessage("carl@example.org", "me@example.org", "Zebra",
                                                     utc(2020, 1, 1), "Striber\n"));
  d.store.write("mail\\inbox\\10.kqm", fixture("base64-words.eml"));
  d.store.write("mail\\inbox\\11.kqm", fixture("latin1-headers.eml"));
  d.store.write("mail\\inbox\\12.kqm", fixture("no-date.eml"));
}

} // namespace

TEST(MailList, AnInboxOfOtherProgramsListsInEachOfTheSixOrders)
{
  MailDesk d;
  otherProgramsInbox(d);
  d.area->ShowInbox();
  ASSERT_EQ(d.mailList->Items()->Count(), 5) << (d.said.empty() ? "" : d.said[0]);
  EXPECT_TRUE(d.said.empty());
  EXPECT_EQ(d.mailList->Columns()->Items(0)->Caption, "From");

  struct Row {
    Tevent event;
    Rows order;
  } Table[] = {
      // Lower-cased, then bytes: ø (0xF8) after z.
      {eSORTMAILLISTFROMATOZ, {Alice, Bob, Carl, Zed, Ojvind}},
      {eSORTMAILLISTFROMZTOA, {Ojvind, Zed, Carl, Bob, Alice}},
      // The message without a date is the oldest.
      {eSORTMAILLISTDATEOLDESTFIRST, {Zed, Carl, Alice, Ojvind, Bob}},
      {eSORTMAILLISTDATENEWESTFIRST, {Bob, Ojvind, Alice, Carl, Zed}},
      // bil, middag, zebra, æbler, æbletærte...: "æbler" before "æblet".
      {eSORTMAILLISTSUBJECTATOZ, {Zed, Alice, Carl, Ojvind, Bob}},
      {eSORTMAILLISTSUBJECTZTOA, {Bob, Ojvind, Carl, Alice, Zed}},
  };
  for (const Row& R : Table) {
    SCOPED_TRACE(R.event);
    d.mailList->SetItemIndex(3);
    EXPECT_TRUE(d.run(R.event));
    EXPECT_EQ(d.area->mailListOrder(), R.event - eSORTMAILLISTFROMATOZ);
    EXPECT_EQ(d.mailRows(), R.order);
    EXPECT_EQ(d.selectedMail(), 0); // the first row of the new order
  }

  // What the rows say of the messages.
  d.run(eSORTMAILLISTDATENEWESTFIRST);
  TListItem* Newest = d.mailList->Items()->Item(0);
  EXPECT_EQ(Newest->SubItems()->Strings(0),
            "\xE6"
            "blet\xE6rte p\xE5 fredag og l\xF8rdag med hele familien og naboerne");
  EXPECT_EQ(static_cast<const lumivox::qw5::Tinboxdata*>(Newest->Data)->filename,
            "mail\\inbox\\10.kqm");
  EXPECT_EQ(d.mailList->Items()->Item(4)->SubItems()->Strings(1), ""); // no date, none shown
}

TEST(MailList, RowsOfTheSameDateCompareEqual)
{
  MailDesk d;
  storeMessage("sentmail", 1, simpleMessage("", "a@x.org", "one", 500));
  storeMessage("sentmail", 2, simpleMessage("", "b@x.org", "two", 500));
  d.area->ShowSentMail();
  ASSERT_EQ(d.mailList->Items()->Count(), 2);
  for (int Order : {2, 3}) {
    d.area->setMailListOrder(Order);
    EXPECT_EQ(d.area->MailListCompare(d.mailList->Items()->Item(0), d.mailList->Items()->Item(1)),
              0);
  }
  // Told apart by subject: "one" before "two".
  TListItem* One = d.mailList->Items()->Item(0);
  TListItem* Two = d.mailList->Items()->Item(1);
  if (One->SubItems()->Strings(0) != "one")
    std::swap(One, Two);
  d.area->setMailListOrder(4);
  EXPECT_LT(d.area->MailListCompare(One, Two), 0);
  d.area->setMailListOrder(5);
  EXPECT_GT(d.area->MailListCompare(One, Two), 0);
}

TEST(MailList, TheSentAndDraftFoldersShowNewestFirstWithTheirRecipients)
{
  MailDesk d;
  TIdMessage Two = simpleMessage("", "me@x.org", "two recipients", 2000);
  Two.Recipients.Clear();
  Two.Recipients.Add({"", "a@example.org"});
  Two.Recipients.Add({"Bee", "b@example.org"});
  storeMessage("sentmail", 1, simpleMessage("", "me@x.org", "old", 1000));
  storeMessage("sentmail", 2, Two);
  storeMessage("draft", 1, simpleMessage("", "me@x.org", "draft", 1000));

  d.run(eSORTMAILLISTSUBJECTATOZ); // chosen for the inbox: the folders start newest first
  EXPECT_TRUE(d.run(eLOADSENTMAIL));
  EXPECT_EQ(d.area->mailListOrder(), 3);
  EXPECT_EQ(d.mailRows(), (Rows{"a@example.org, Bee <b@example.org>", "me@example.org"}));
  EXPECT_EQ(d.mailList->Columns()->Items(0)->Caption, "To");

  EXPECT_TRUE(d.run(eLOADDRAFTMAIL));
  EXPECT_EQ(d.mailRows(), Rows{"me@example.org"});
  EXPECT_TRUE(d.said.empty());
}

TEST(MailList, AnEmptyOrMissingFolderIsToldAndTheEventFails)
{
  struct Row {
    const char* name;
    Tevent event;
    const char* folder; // made empty when given
    const char* said;
  } Table[] = {
      {"no sent mail folder", eLOADSENTMAIL, nullptr, "No mail in sent mail folder"},
      {"an empty draft folder", eLOADDRAFTMAIL, "mail/draft", "No mail in draft folder."},
  };
  for (const Row& R : Table) {
    SCOPED_TRACE(R.name);
    MailDesk d;
    storeMessage("inbox", 1, simpleMessage("", "a@x.org", "in", 1));
    d.area->ShowInbox();
    ASSERT_EQ(d.mailList->Items()->Count(), 1);
    if (R.folder)
      std::filesystem::create_directories(d.store.dir / R.folder);
    EXPECT_FALSE(d.run(R.event));
    EXPECT_EQ(d.said, Rows{R.said});
    // The inbox's rows do not stay as if they were this folder's.
    EXPECT_EQ(d.mailList->Items()->Count(), 0);
  }
  // A folder of unreadable messages only: listed empty, told once.
  MailDesk d;
  d.store.write("mail\\sentmail\\1.kqm", "");
  EXPECT_FALSE(d.run(eLOADSENTMAIL));
  EXPECT_EQ(d.said, Rows{"No mail in sent mail folder"});
}

TEST(MailList, AFolderViewSharesOutTheWidthLeftByTheDate)
{
  MailDesk d;
  storeMessage("inbox", 1, simpleMessage("", "a@x.org", "in", 1));
  d.mailList->SetClientWidth(600);
  d.mailList->Columns()->Items(2)->Width = 101;
  d.area->ShowInbox();
  EXPECT_EQ(d.mailList->Columns()->Items(0)->Width, 248);
  EXPECT_EQ(d.mailList->Columns()->Items(1)->Width, 248);
}

TEST(MailList, SortingAnEmptyListSelectsNothingAndSucceeds)
{
  MailDesk d;
  for (int E = eSORTMAILLISTFROMATOZ; E <= eSORTMAILLISTSUBJECTZTOA; ++E) {
    EXPECT_TRUE(d.run(static_cast<Tevent>(E)));
    EXPECT_EQ(d.selectedMail(), -1);
  }
}

TEST(DeleteSelectedMail, RemovesBothFilesAndTheRowAndSelectsTheFirst)
{
  MailDesk d;
  for (int n = 1; n <= 3; ++n)
    storeMessage("inbox", n, simpleMessage("", "m" + std::to_string(n) + "@x.org", "s", n * 100));
  d.run(eSORTMAILLISTDATEOLDESTFIRST);
  d.area->ShowInbox();
  ASSERT_EQ(d.mailList->Items()->Count(), 3);

  // No row selected: nothing changes, and there are rows.
  d.mailList->SetSelected(nullptr);
  EXPECT_TRUE(d.run(eDELETESELECTEDMAIL));
  EXPECT_EQ(d.mailList->Items()->Count(), 3);

  d.mailList->SetItemIndex(1); // message 2
  EXPECT_TRUE(d.run(eDELETESELECTEDMAIL));
  EXPECT_EQ(d.mailRows(), (Rows{"m1@x.org", "m3@x.org"}));
  EXPECT_EQ(d.selectedMail(), 0);
  EXPECT_FALSE(d.store.exists("mail\\inbox\\2.kqm"));
  EXPECT_FALSE(d.store.exists("mail\\inbox\\2.bdy"));
  EXPECT_TRUE(d.store.exists("mail\\inbox\\1.kqm"));

  // A body already gone is passed over; the last row goes, told and failed.
  std::filesystem::remove(d.store.dir / "mail/inbox/1.bdy");
  EXPECT_TRUE(d.run(eDELETESELECTEDMAIL));
  d.mailList->SetItemIndex(0);
  EXPECT_FALSE(d.run(eDELETESELECTEDMAIL));
  EXPECT_EQ(d.said, Rows{"No mail in inbox"});
  EXPECT_TRUE(d.mailRows().empty());
  EXPECT_FALSE(d.store.exists("mail\\inbox\\3.kqm"));
  // The numbers free again from the top.
  EXPECT_EQ(lumivox::qw5::NextMailIndex("inbox", [](const AnsiString&) {}), 0);
}
