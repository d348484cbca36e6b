// Reading a mail (the preview, the header fields, the attachments saved
// under safe names, paging) and the compose events that fill the outgoing
// mail from the selected message.
#include "MailAreaTestSupport.h"

#include <fstream>

using lumivox::qw5::attachmentFileName;
using lumivox::qw5::EnsurePrefix;
using lumivox::qw5::RemoveAddressFromList;
using lumivox::test::MailDesk;
using lumivox::test::simpleMessage;
using lumivox::test::storeMessage;

namespace {

namespace fs = std::filesystem;

// The inbox listed and row Row (by number, newest first) selected.
void selectInbox(MailDesk& d, int Row = 0)
{
  // The row numbers in the tests rest on this order: of two mails dated 1000 and 2000, the one
  // dated 2000 is row 0.
  d.area->setMailListOrder(3);
  d.area->ShowInbox();
  ASSERT_GT(d.mailList->Items()->Count(), Row);
  d.mailList->SetItemIndex(Row);
}

std::vector<std::string> lines(const TStrings& L)
{
  std::vector<std::string> R;
  for (int i = 0; i < L.Count(); ++i)
    R.push_back(L[i]);
  return R;
}

} // namespace

TEST(MailAttachmentName, KeepsTheLastComponentOnlyAndRefusesEmptyAndDotNames)
{
  // The name is cut after the last slash, backslash or colon, and control characters become
  // underscores. If what remains is blank, one dot or two dots, the number makes the name instead:
  // folder/.. leaves .. and gives attachment1. A usable name ignores the number, as .bashrc with
  // number 2 shows.
  struct Row {
    const char* given;
    int number;
    const char* saved;
  } Table[] = {
      {"report.pdf", 1, "report.pdf"},
      {"..\\..\\evil.bat", 1, "evil.bat"},
      {"../../.bashrc", 2, ".bashrc"},
      {"C:autoexec.bat", 1, "autoexec.bat"},
      {"c:\\windows\\system.ini", 1, "system.ini"},
      {"/etc/passwd", 1, "passwd"},
      {"", 3, "attachment3"},
      {"  ", 1, "attachment1"},
      {".", 1, "attachment1"},
      {"..", 2, "attachment2"},
      {"folder/..", 1, "attachment1"},
      {"folder\\", 4, "attachment4"},
      {"a:", 1, "attachment1"},
      {"line\nbreak\x01.txt", 1, "line_break_.txt"},
  };
  for (const Row& R : Table) {
    SCOPED_TRACE(R.given);
    EXPECT_EQ(attachmentFileName(R.given, R.number), R.saved);
  }
}

TEST(MailReading, ShowsTheSelectedMailAndSavesItsAttachmentsOnlyIntoTheFolder)
{
  MailDesk d;
  TIdMessage M = simpleMessage("Alice", "alice@example.org", "Pictures", 2000);
  M.CCList.Add({"", "carl@example.org"});
  M.Body.Clear();
  M.AddText().Body.SetText("Here they are\r\n\r\nAlice");
  // Three kinds of name: one that climbs out of the folder, none at all, and one with a folder of
  // its own. The nameless one is the second attachment though the third part of the message, and
  // is saved as attachment2.
  M.AddAttachment("..\\..\\outside.txt", "first");
  M.AddAttachment("", "second");
  M.AddAttachment("photos/cat.jpg", "third");
  storeMessage("inbox", 1, M);
  fs::create_directory("Attachments");
  std::ofstream("Attachments/outside.txt") << "older";

  selectInbox(d);
  // One answer for one question. The first showing uses it up, so the second showing further down
  // is answered no.
  d.answers = {true};
  ASSERT_TRUE(d.run(eSHOWSELECTEDMAIL));
  ASSERT_EQ(d.asked.size(), 1u);
  EXPECT_EQ(d.asked[0], "Do you want to save the attached files in the folder 'Attachments'?");
  EXPECT_EQ(d.store.read("Attachments\\outside.txt"), "first"); // the older one replaced
  EXPECT_EQ(d.store.read("Attachments\\attachment2"), "second");
  EXPECT_EQ(d.store.read("Attachments\\cat.jpg"), "third");
  // Two steps up from Attachments is the folder above the store's, where the first attachment
  // would land if its path were followed.
  EXPECT_FALSE(fs::exists(d.store.dir.path().parent_path() / "outside.txt"));
  EXPECT_FALSE(fs::exists("outside.txt"));
  EXPECT_FALSE(fs::exists("photos"));
  // The body of the text part, and the headers of the message.
  EXPECT_EQ(d.preview->GetText(), "Here they are\n\nAlice\n");
  EXPECT_EQ(d.fromField->GetText(), "Alice <alice@example.org>");
  EXPECT_EQ(d.toField->GetText(), "me@example.org");
  EXPECT_EQ(d.ccField->GetText(), "carl@example.org");
  EXPECT_EQ(d.bccField->GetText(), "");
  EXPECT_EQ(d.subjectField->GetText(), "Pictures");
  EXPECT_EQ(d.area->Msg.Subject, "Pictures");

  // Answered no the second time: asked again, nothing saved, still shown.
  fs::remove_all("Attachments");
  // Put in so that a preview filled again can be told from one merely left over.
  d.preview->SetText("other");
  ASSERT_TRUE(d.run(eSHOWSELECTEDMAIL));
  EXPECT_EQ(d.asked.size(), 2u);
  EXPECT_FALSE(fs::exists("Attachments"));
  EXPECT_EQ(d.preview->GetText(), "Here they are\n\nAlice\n");
}

TEST(MailReading, AnAttachmentFolderThatCannotBeMadeFailsAndKeepsThePreview)
{
  MailDesk d;
  TIdMessage M = simpleMessage("", "alice@example.org", "Doc", 2000);
  M.AddAttachment("a.txt", "x");
  storeMessage("inbox", 1, M);
  // A plain file already has the folder's name, so the folder cannot be created although the user
  // says yes.
  std::ofstream("Attachments") << "a file in its place";
  selectInbox(d);
  d.preview->SetText("shown before");
  d.answers = {true};
  EXPECT_FALSE(d.run(eSHOWSELECTEDMAIL));
  EXPECT_EQ(d.said, (std::vector<std::string>{"Unable to create folder 'Attachments'!"}));
  EXPECT_EQ(d.preview->GetText(), "shown before");

  // No selected row: fails, the shown mail unchanged.
  d.mailList->SetItemIndex(-1);
  EXPECT_FALSE(d.run(eSHOWSELECTEDMAIL));
}

TEST(MailReading, PagesThePreviewAndStopsAtTheEnds)
{
  MailDesk d;
  AnsiString Long;
  for (int i = 0; i < 60; ++i)
    Long += "line " + std::to_string(i) + "\n";
  // Sixty line ends make 61 lines, the last one empty, so the first visible line can be 60 at
  // most.
  d.preview->SetText(Long);
  d.preview->SetVisible(false);
  EXPECT_FALSE(d.run(ePAGEDOWNPREVIEWPANE)); // hidden: nothing happens
  EXPECT_EQ(d.preview->firstVisibleLine(), 0);
  d.preview->SetVisible(true);
  d.desk.round();
  // At the top there is nowhere to go, yet the event succeeds; it is the hidden preview that makes
  // it fail.
  EXPECT_TRUE(d.run(ePAGEUPPREVIEWPANE));
  EXPECT_EQ(d.preview->firstVisibleLine(), 0);
  EXPECT_TRUE(d.run(ePAGEDOWNPREVIEWPANE));
  const int OnePage = d.preview->firstVisibleLine();
  EXPECT_GT(OnePage, 0);
  // Enough pages to run into the end. The page after them must then succeed without moving the
  // view, which proves that Bottom is the end.
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(d.run(ePAGEDOWNPREVIEWPANE));
  const int Bottom = d.preview->firstVisibleLine();
  EXPECT_LT(Bottom, 61);
  EXPECT_TRUE(d.run(ePAGEDOWNPREVIEWPANE));
  EXPECT_EQ(d.preview->firstVisibleLine(), Bottom);
  EXPECT_TRUE(d.run(ePAGEUPPREVIEWPANE));
  EXPECT_LT(d.preview->firstVisibleLine(), Bottom);
  EXPECT_EQ(d.preview->SelStart(), 0); // the caret stays
}

TEST(MailCompose, PrefixesAndAddressRemoval)
{
  // The prefix is compared with its case and its trailing blank: RE: Hi gets a second prefix, and
  // so does Re: with nothing after it. Empty text gives the prefix alone.
  struct Row {
    const char* prefix;
    const char* text;
    const char* result;
  } Table[] = {
      {"Re: ", "Re: Hi", "Re: Hi"}, {"Re: ", "RE: Hi", "Re: RE: Hi"}, {"Re: ", "", "Re: "},
      {"Re: ", "Hi", "Re: Hi"},     {"Fw: ", "Fw: x", "Fw: x"},       {"Re: ", "Re:", "Re: Re:"},
  };
  for (const Row& R : Table) {
    SCOPED_TRACE(R.text);
    EXPECT_EQ(EnsurePrefix(R.prefix, R.text), R.result);
  }

  TIdEMailAddressList L;
  L.SetEMailAddresses("me@example.org, Me <me@example.org>, \"Doe, J\" <j@example.org>, "
                      "bob@example.org");
  // The blanks around the address are trimmed before comparing, otherwise the first entry would
  // stay.
  RemoveAddressFromList(" me@example.org ", L);
  // A named entry is not a bare address; the quoted name keeps its comma.
  EXPECT_EQ(L.EMailAddresses(), "Me <me@example.org>, \"Doe, J\" <j@example.org>, bob@example.org");
}

TEST(MailCompose, ReplyAndForwardTakeEverythingFromTheSelectedMessage)
{
  MailDesk d;
  TIdMessage First = simpleMessage("Alice", "alice@example.org", "Lunch", 1000);
  TIdMessage Second = simpleMessage("", "bob@example.org", "Re: Dinner", 2000);
  Second.Body.SetText("Seven?\r\n\r\nBob");
  storeMessage("inbox", 1, First);
  storeMessage("inbox", 2, Second);
  selectInbox(d, 1); // Alice's, the older
  ASSERT_TRUE(d.run(eSHOWSELECTEDMAIL));
  d.mailList->SetItemIndex(0); // Bob's selected, Alice's still shown

  // A plain reply sets the recipients but leaves the copies alone, so this entry must still be
  // there afterwards.
  d.area->OutMsg.CCList.Add({"", "kept@example.org"});
  ASSERT_TRUE(d.run(ePREPAREREPLYSELECTEDMAIL));
  // A reference, so the checks below see what each later event makes of the outgoing mail.
  const TIdMessage& Out = d.area->OutMsg;
  EXPECT_EQ(Out.Subject, "Re: Dinner");
  EXPECT_EQ(Out.Recipients.EMailAddresses(), "bob@example.org");
  // Empty lines are quoted too, so the blank one becomes the mark and its space.
  EXPECT_EQ(lines(Out.Body), (std::vector<std::string>{"> Seven?", "> ", "> Bob"}));
  EXPECT_EQ(Out.CCList.EMailAddresses(), "kept@example.org");
  EXPECT_GT(Out.Date, 0);

  ASSERT_TRUE(d.run(ePREPAREFORWARDSELECTED));
  // Only the forward's own prefix is looked for, so the Re: stays behind it.
  EXPECT_EQ(Out.Subject, "Fw: Re: Dinner");
  EXPECT_EQ(Out.Recipients.EMailAddresses(), "bob@example.org"); // forwarding keeps them

  // Nothing selected: each fails and leaves the mail alone.
  d.mailList->SetItemIndex(-1);
  for (Tevent E : {ePREPAREREPLYSELECTEDMAIL, ePREPAREFORWARDSELECTED, ePREPAREREPLYALLSELECTEDMAIL,
                   ePREPARESELECTEDDRAFT}) {
    SCOPED_TRACE(E);
    EXPECT_FALSE(d.run(E));
    EXPECT_EQ(Out.Subject, "Fw: Re: Dinner");
    EXPECT_EQ(Out.Recipients.EMailAddresses(), "bob@example.org");
  }
}

TEST(MailCompose, ReplyToAllGoesToSenderRecipientsAndCopiesWithoutTheUser)
{
  MailDesk d;
  TIdMessage M = simpleMessage("Alice", "alice@example.org", "Party", 1000);
  M.Recipients.Clear();
  // The user appears here in other letter case and among the copies with a name, and must be left
  // out both times. The named form is one that RemoveAddressFromList keeps, as its own test shows,
  // so that function alone would not do for this reply.
  M.Recipients.SetEMailAddresses("ME@Example.org, bob@example.org");
  M.CCList.SetEMailAddresses("carl@example.org, Me <me@example.org>");
  storeMessage("inbox", 1, M);
  TIdMessage ToMe = simpleMessage("", "me@example.org", "Note", 500); // from me to me
  storeMessage("inbox", 2, ToMe);
  selectInbox(d, 0);
  // Unlike a plain reply, this one replaces both lists, so neither stale entry may remain.
  d.area->OutMsg.Recipients.SetEMailAddresses("stale@example.org");
  d.area->OutMsg.CCList.SetEMailAddresses("stale@example.org");

  ASSERT_TRUE(d.run(ePREPAREREPLYALLSELECTEDMAIL));
  const TIdMessage& Out = d.area->OutMsg;
  EXPECT_EQ(Out.Recipients.EMailAddresses(), "Alice <alice@example.org>, bob@example.org");
  EXPECT_EQ(Out.CCList.EMailAddresses(), "carl@example.org");
  EXPECT_EQ(Out.Subject, "Party"); // no prefix
  EXPECT_EQ(lines(Out.Body), (std::vector<std::string>{"> Hello", "> there"}));

  // A note the user sent to himself still has an addressee.
  d.mailList->SetItemIndex(1);
  ASSERT_TRUE(d.run(ePREPAREREPLYALLSELECTEDMAIL));
  // Leaving out the user would empty the list here, so his address stays. The copy to Carl from
  // the reply before is gone.
  EXPECT_EQ(Out.Recipients.EMailAddresses(), "me@example.org");
  EXPECT_EQ(Out.CCList.Count(), 0);
}

TEST(MailCompose, ADraftSavedAndTakenUpReadsBackUnquoted)
{
  MailDesk d;
  TIdMessage& Out = d.area->OutMsg;
  Out.Subject = "Plans";
  Out.Recipients.SetEMailAddresses("Bob <bob@example.org>, \"Doe, J\" <j@example.org>");
  Out.CCList.SetEMailAddresses("carl@example.org");
  // The first line already looks quoted. Taking up a draft must add no further mark, as a reply
  // would.
  Out.Body.SetText("> quoted by me\r\n\r\nmy own line\r\n");
  ASSERT_TRUE(d.area->SaveOutgoingAsDraft());
  // Out refers to the outgoing mail itself, which is emptied below, so the fields to compare are
  // copied first.
  const TIdMessage Saved = [&] {
    TIdMessage M;
    M.Subject = Out.Subject;
    M.Recipients = Out.Recipients;
    M.CCList = Out.CCList;
    M.Body.Assign(Out.Body);
    return M;
  }();
  EXPECT_EQ(d.area->OutMsg.Subject, "Plans"); // kept after saving
  // Emptied so that what is found later can only have come from the stored draft.
  d.area->ClearOutgoingMail();

  d.area->setMailListOrder(3);
  d.area->ShowDraftMail();
  ASSERT_EQ(d.mailList->Items()->Count(), 1);
  d.mailList->SetItemIndex(0);
  ASSERT_TRUE(d.run(ePREPARESELECTEDDRAFT));
  EXPECT_EQ(Out.Subject, Saved.Subject);
  EXPECT_EQ(Out.Recipients, Saved.Recipients);
  EXPECT_EQ(Out.CCList, Saved.CCList);
  EXPECT_EQ(lines(Out.Body), lines(Saved.Body));
}

TEST(MailCompose, TheSubjectAndTheEditorsText)
{
  MailDesk d;
  // Blanks alone are no subject: the event succeeds, but the subject and the input stay as they
  // were. Other text is taken with its outer blanks, and the input is then emptied.
  d.input->SetText("   ");
  EXPECT_TRUE(d.run(eCHANGEMAILSUBJECT));
  EXPECT_EQ(d.area->OutMsg.Subject, "");
  EXPECT_EQ(d.input->GetText(), "   ");
  d.input->SetText("  Hi there ");
  EXPECT_TRUE(d.run(eCHANGEMAILSUBJECT));
  EXPECT_EQ(d.area->OutMsg.Subject, "  Hi there ");
  EXPECT_EQ(d.input->GetText(), "");

  d.area->OutMsg.Recipients.SetEMailAddresses("bob@example.org");
  d.editor->SetText("Dear Bob\nsee you");
  EXPECT_TRUE(d.run(ePREPARESENDCURRENTTEXT));
  EXPECT_EQ(lines(d.area->OutMsg.Body), (std::vector<std::string>{"Dear Bob", "see you"}));
  EXPECT_EQ(d.area->OutMsg.Recipients.EMailAddresses(), "bob@example.org");
}

TEST(MailCompose, ADraftWithNoMailFolderWritesNothingAndShowsNoSaveError)
{
  MailDesk d;
  // The file blocks the mail folder, so saving stops there: one message about the folder and no
  // second one about the draft.
  std::ofstream("mail") << "a file where the folder goes";
  d.area->OutMsg.Subject = "x";
  EXPECT_FALSE(d.area->SaveOutgoingAsDraft());
  ASSERT_EQ(d.said.size(), 1u);
  EXPECT_EQ(d.said[0], "PROBLEM: Kan ikke oprette folder til Email");
  EXPECT_EQ(d.area->OutMsg.Subject, "x");
}

TEST(MailCompose, ADraftThatCannotBeWrittenIsToldInTheLanguageOfTheSending)
{
  struct Case {
    const char* name;
    // Chooses among the texts of one message in several languages. Left empty, as in the first
    // case, it gives the English text; the Danish case returns its first argument.
    lumivox::qw5::PickLanguage pick; // the main window's, once handed over
    std::string told;
  };
  const Case Cases[] = {
      {"before the language is handed over",
       {},
       "Unable to save email in draft mail folder - disk full?"},
      {"Danish",
       [](const AnsiString& Danish, const AnsiString&, const AnsiString&) { return Danish; },
       "Der opstod en fejl under fors\xf8get p\xe5 at gemme en Email i mappen kladder - er der "
       "plads nok ledig p\xe5 harddisken?"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    // A new desk for each case, so that the messages told in one do not count in the other.
    MailDesk d;
    d.area->Sending.Pick = C.pick;
    // Here the draft folder exists and only the file fails: a directory has its name, so it cannot
    // be opened for writing.
    fs::create_directories("mail/draft/1.kqm"); // the next draft's name is taken
    d.area->OutMsg.Subject = "x";
    EXPECT_FALSE(d.area->SaveOutgoingAsDraft());
    EXPECT_EQ(d.said, std::vector<std::string>{C.told});
    EXPECT_EQ(d.area->OutMsg.Subject, "x");
  }
}

TEST(MailCompose, TheBodyFromTheSelectedTextFile)
{
  MailDesk d;
  d.area->OutMsg.Subject = "Kept";
  d.area->OutMsg.Body.SetText("old");
  EXPECT_FALSE(d.run(eLOADSELECTEDTEXTTOMAIL)); // no file selected
  EXPECT_EQ(lines(d.area->OutMsg.Body), (std::vector<std::string>{"old"}));

  // The file written below has nine units of two bytes, 18 in all: the mark FF FE, four letters, a
  // line end, one more letter and a line end. The length is given because every other byte after
  // the mark is zero. The literal is split after \xFE, or the D would be read as a further hex
  // digit.
  fs::create_directory("text");
  // UTF-16 behind its mark, as the editor's wide text files are.
  std::ofstream("text/letter.txt", std::ios::binary)
      << std::string("\xFF\xFE"
                     "D\0e\0a\0r\0\r\0\n\0\xE6\0\r\0\n\0",
                     18);
  d.textFile = "text\\letter.txt";
  EXPECT_TRUE(d.run(eLOADSELECTEDTEXTTOMAIL));
  // The old body is replaced, not added to, and the unit E6 00 has become the single Latin-1 byte
  // E6.
  EXPECT_EQ(lines(d.area->OutMsg.Body), (std::vector<std::string>{"Dear", "\xE6"}));
  EXPECT_EQ(d.area->OutMsg.Subject, "Kept");
}
