// The mail store: numbering, listing a folder, and the pair of files a
// message is kept as.
#include "Desk.h"
#include "MailTestSupport.h"
#include "platform/vcl/ComCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>

using lumivox::qw5::LoadMailFolder;
using lumivox::qw5::NextMailIndex;
using lumivox::qw5::Tinboxdata;
using lumivox::test::Desk;
using lumivox::test::simpleMessage;
using lumivox::test::StoreFolder;
using lumivox::test::storeMessage;

namespace {

// Keeps the told messages in order, so a test can check their exact text and also that there was
// just one, or none.
struct Told {
  std::vector<AnsiString> said;
  std::function<void(const AnsiString&)> tell()
  {
    // The closure holds this object's address, so a Told has to stay in place and outlive the call
    // that gets the function.
    return [this](const AnsiString& S) { said.push_back(S); };
  }
};

// A list view with the store's deletion handler, as the mail area sets it.
struct ListOnDesk {
  Desk desk;
  // Declared after desk because its initialiser places the list on it, and members are initialised
  // in the order they are declared.
  TTntListView* list = [this] {
    auto* L = desk.place<TTntListView>(0, 0, 600, 300);
    for (int i = 0; i < 3; ++i)
      L->Columns()->Add();
    // Set before the first load, so that rows which a later load replaces also pass through the
    // handler.
    L->OnDeletion = &lumivox::qw5::freeMailRowData;
    return L;
  }();
  // A count and not a flag, so that a test can tell one call from several.
  int cannotCreate = 0;
  void load(const AnsiString& Path)
  {
    LoadMailFolder(Path, *list, [this] { ++cannotCreate; });
  }
  std::vector<std::string> captions() const
  {
    std::vector<std::string> C;
    for (int i = 0; i < list->Items()->Count(); ++i)
      C.push_back(list->Items()->Item(i)->Caption());
    std::sort(C.begin(), C.end()); // the file system's order is its own
    return C;
  }
};

} // namespace

// Zero stands for a folder without messages, so the first message stored after it can be number 1.
// A folder that had to be made is no problem to tell about, hence the empty list.
TEST(NextMailIndex, WithNoMailFolderMakesTheFoldersAndGivesZero)
{
  StoreFolder f;
  Told t;
  EXPECT_EQ(NextMailIndex("inbox", t.tell()), 0);
  EXPECT_TRUE(std::filesystem::is_directory(f.dir / "mail/inbox"));
  EXPECT_TRUE(t.said.empty());
}

// The result is the highest number in use and not the next free one: 1 and 7 give 7. With 9 and 10
// the answer is 10, though "9" sorts after "10" as text, so the names have to be compared as
// numbers.
TEST(NextMailIndex, CountsDecimalNamesOnlyAndNumerically)
{
  // In the row of stray names only 4.kqm counts. A sign, a letter, a leading blank or an empty
  // name is no plain number, "8.kqm.bak" has another extension, 99999999999 does not fit an int,
  // and 2147483647 is the largest int, after which there is no next number.
  struct Row {
    const char* name;
    std::vector<std::string> files;
    int highest;
  } Rows[] = {
      {"1 and 7 with 7's body", {"1.kqm", "7.kqm", "7.bdy"}, 7},
      {"9 and 10", {"9.kqm", "10.kqm"}, 10},
      {"a body alone counts nothing", {"3.kqm", "12.bdy"}, 3},
      {"stray names are passed over",
       {"4.kqm", "notes.kqm", "-3.kqm", "5a.kqm", " 6.kqm", "99999999999.kqm", "2147483647.kqm",
        ".kqm", "8.kqm.bak"},
       4},
      {"leading zeros are the number", {"007.kqm", "5.kqm"}, 7},
      {"the extension in capitals", {"11.KQM"}, 11},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.name);
    // A fresh folder for each row, so that the files of one row cannot raise the number of the
    // next.
    StoreFolder f;
    for (const std::string& F : R.files)
      f.write("mail\\draft\\" + F, "x");
    Told t;
    EXPECT_EQ(NextMailIndex("draft", t.tell()), R.highest);
    EXPECT_TRUE(t.said.empty());
  }
}

// Going by names alone would give 40 here. Only regular files count, so the answer stays 2.
TEST(NextMailIndex, AFolderNamedLikeAMessageIsNoMessage)
{
  StoreFolder f;
  f.write("mail\\inbox\\2.kqm", "x");
  std::filesystem::create_directories(f.dir / "mail/inbox/40.kqm");
  Told t;
  EXPECT_EQ(NextMailIndex("inbox", t.tell()), 2);
}

// Both levels are tried: mail itself blocked, and sentmail blocked inside a good mail folder.
// Minus one keeps this apart from the zero of an empty folder, so a caller must check it before
// adding one.
TEST(NextMailIndex, AFileInAFoldersPlaceIsToldAndGivesMinusOne)
{
  for (const char* Blocked : {"mail", "mail\\sentmail"}) {
    SCOPED_TRACE(Blocked);
    StoreFolder f;
    f.write(Blocked, "not a folder");
    Told t;
    EXPECT_EQ(NextMailIndex("sentmail", t.tell()), -1);
    EXPECT_EQ(t.said, std::vector<AnsiString>{"PROBLEM: Kan ikke oprette folder til Email"});
    EXPECT_EQ(f.read(Blocked), "not a folder"); // nothing lost
  }
}

// Of the seven names three become rows: 1, 5 and 7. Files 2 and 3 are unreadable and go to the
// log, while the folder 4.kqm and the lone body 6.bdy are passed over without a note.
TEST(LoadMailFolder, ListsEveryReadableMessageAndNotesTheOthersOnce)
{
  StoreFolder f;
  ListOnDesk d;
  storeMessage("inbox", 1, simpleMessage("Alice", "alice@example.org", "one", 1000));
  f.write("mail\\inbox\\2.kqm", "");                               // zero bytes
  f.write("mail\\inbox\\3.kqm", "\r\n\r\n.\r\n");                  // no message in it
  std::filesystem::create_directories(f.dir / "mail/inbox/4.kqm"); // a folder
  storeMessage("inbox", 5, simpleMessage("", "bob@example.org", "five", 2000));
  f.write("mail\\inbox\\6.bdy", "a body without its message");
  // This file has LF line ends and no closing "." line, unlike those SaveMessagePair writes, so it
  // checks that the loader takes both forms.
  f.write("mail\\inbox\\7.kqm", lumivox::test::foreignMessage("carl@example.org", "me@example.org",
                                                              "seven", 3000, "hi\n"));

  d.load("mail\\inbox\\");
  // The second load has to replace the rows and not add to them, or the captions below would be
  // six. It also meets the same two bad files again, which must not be noted a second time.
  d.load("mail\\inbox\\"); // the folder shown again
  EXPECT_EQ(d.captions(), (std::vector<std::string>{"Alice <alice@example.org>", "bob@example.org",
                                                    "carl@example.org"}));
  const std::string Log = f.read("Errorlog.txt");
  for (const char* Bad : {"mail\\inbox\\2.kqm", "mail\\inbox\\3.kqm"}) {
    SCOPED_TRACE(Bad);
    const std::size_t At = Log.find(Bad);
    // The search below starts at At + 1. With npos that sum wraps round to 0, so the test has to
    // stop here when the name is missing.
    ASSERT_NE(At, std::string::npos) << Log;
    EXPECT_EQ(Log.find(Bad, At + 1), std::string::npos) << "noted twice: " << Log;
  }
  EXPECT_EQ(Log.find("4.kqm"), std::string::npos);
  EXPECT_EQ(d.cannotCreate, 0);
}

TEST(LoadMailFolder, ARowHoldsTheAddressSubjectDateAndFile)
{
  // The row shows the date in local time, so the zone is fixed: 1700000000 is 14 November 2023,
  // 22:13:20 in UTC, shown without its seconds. The setting stays in force for the rest of the
  // process.
  setenv("TZ", "UTC", 1);
  tzset();
  StoreFolder f;
  ListOnDesk d;
  TIdMessage M = simpleMessage("Alice", "alice@example.org", "Hej", 1700000000);
  // simpleMessage has already added one recipient. It is removed so that the caption for the sent
  // mail holds just the two added here.
  M.Recipients.Clear();
  M.Recipients.Add({"", "a@example.org"});
  M.Recipients.Add({"Bee", "b@example.org"});
  storeMessage("inbox", 3, M);
  // The same message goes into both folders, so a difference in the captions can come only from
  // the folder it is listed from.
  storeMessage("sentmail", 3, M);

  d.load("mail\\inbox\\");
  ASSERT_EQ(d.list->Items()->Count(), 1);
  TListItem* Row = d.list->Items()->Item(0);
  EXPECT_EQ(Row->Caption(), "Alice <alice@example.org>");
  EXPECT_EQ(Row->SubItems()->Strings(0), "Hej");
  EXPECT_EQ(Row->SubItems()->Strings(1), "14-11-23 22:13");
  // The row's Data pointer leads to the file and the unformatted date, since the date column has
  // lost the seconds and cannot give the time back.
  const auto* Data = static_cast<const Tinboxdata*>(Row->Data);
  ASSERT_NE(Data, nullptr);
  EXPECT_EQ(Data->filename, "mail\\inbox\\3.kqm");
  EXPECT_EQ(Data->date, 1700000000);

  // In the sent mail the row names the recipients.
  d.load("mail\\sentmail\\");
  ASSERT_EQ(d.list->Items()->Count(), 1);
  EXPECT_EQ(d.list->Items()->Item(0)->Caption(), "a@example.org, Bee <b@example.org>");
}

TEST(LoadMailFolder, MakesMissingFoldersAndToldWhenItCannot)
{
  {
    // The inner block ends the first StoreFolder before the second begins, so the two never hold
    // the current folder at the same time.
    StoreFolder f;
    ListOnDesk d;
    d.load("mail\\draft\\");
    EXPECT_TRUE(std::filesystem::is_directory(f.dir / "mail/draft"));
    EXPECT_EQ(d.cannotCreate, 0);
  }
  StoreFolder f;
  ListOnDesk d;
  // A row put in by hand. It is still there afterwards only if the load gives up before it clears
  // the list.
  d.list->Items()->Add()->SetCaption("kept");
  f.write("mail\\draft", "a file");
  d.load("mail\\draft\\");
  EXPECT_EQ(d.cannotCreate, 1);
  ASSERT_EQ(d.list->Items()->Count(), 1); // the list as it was
  EXPECT_EQ(d.list->Items()->Item(0)->Caption(), "kept");
}

// A body file ends with a line break even when the text does not: "Hello\r\nthere" gains one. Of
// two text parts the later wins, its line ".line" keeps a single dot, and a message with only an
// attachment still gets a body file, an empty one.
TEST(MessagePair, TheBodyFileHoldsTheLastTextPartOrTheBody)
{
  StoreFolder f;
  TIdMessage Plain = simpleMessage("", "a@x.org", "plain", 1);
  TIdMessage TwoTexts;
  TwoTexts.AddText().Body.SetText("first");
  TwoTexts.AddText().Body.SetText("second\r\n.line");
  TwoTexts.AddAttachment("a.bin", "data");
  TIdMessage OnlyFile;
  OnlyFile.AddAttachment("a.bin", "data");
  storeMessage("draft", 1, Plain);
  storeMessage("draft", 2, TwoTexts);
  storeMessage("draft", 3, OnlyFile);
  EXPECT_EQ(f.read("mail\\draft\\1.bdy"), "Hello\r\nthere\r\n");
  EXPECT_EQ(f.read("mail\\draft\\2.bdy"), "second\r\n.line\r\n");
  EXPECT_EQ(f.read("mail\\draft\\3.bdy"), "");
}

// Only the blind copy goes: the ordinary recipients must come back from the file equal to those
// that were stored.
TEST(MessagePair, ABlindCopyIsNotKept)
{
  StoreFolder f;
  TIdMessage M = simpleMessage("", "a@x.org", "s", 1);
  M.BCCList.Add({"", "secret@x.org"});
  storeMessage("sentmail", 1, M);
  TIdMessage Back;
  Back.LoadFromFile("mail\\sentmail\\1.kqm");
  EXPECT_EQ(Back.BCCList.Count(), 0);
  EXPECT_EQ(Back.Recipients, M.Recipients);
}

TEST(MessagePair, AFailedWriteLeavesTheFolderAsItWas)
{
  StoreFolder f;
  storeMessage("draft", 1, simpleMessage("", "a@x.org", "old", 1));
  // Kept as raw bytes, so that the comparison after the failed write notices a change in any part
  // of the older message file.
  const std::string Before = f.read("mail\\draft\\1.kqm");
  // The body's name taken by a folder: the message file is written, the body
  // fails whole, and the older pair stands.
  std::filesystem::create_directories(f.dir / "mail/draft/2.bdy");
  EXPECT_THROW(lumivox::qw5::SaveMessagePair(simpleMessage("", "b@x.org", "new", 2),
                                             "mail\\draft\\2.kqm", "mail\\draft\\2.bdy"),
               EInOutError);
  EXPECT_EQ(f.read("mail\\draft\\1.kqm"), Before);
  EXPECT_TRUE(std::filesystem::is_directory(f.dir / "mail/draft/2.bdy"));
  // A message file that cannot be written leaves no body either.
  std::filesystem::create_directories(f.dir / "mail/draft/3.kqm");
  EXPECT_THROW(lumivox::qw5::SaveMessagePair(simpleMessage("", "b@x.org", "new", 2),
                                             "mail\\draft\\3.kqm", "mail\\draft\\3.bdy"),
               EInOutError);
  EXPECT_FALSE(f.exists("mail\\draft\\3.bdy"));
}
