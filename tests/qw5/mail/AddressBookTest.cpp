// The address book and the destination list: the book's file, its order,
// and the events that fill the destination list.
#include "MailAreaTestSupport.h"

using lumivox::test::MailDesk;

namespace {

using Rows = std::vector<std::string>;

} // namespace

// Takes one file through Load, an addition by event and the save that follows, so the order in
// memory and the order on disk are checked against each other.
TEST(AddressBook, LoadsEveryLineSortedByNameAndSavesItBackInThatOrder)
{
  MailDesk d;
  // The lines differ on purpose: a quoted name, an empty line, an address without a name and a
  // last line ending in a bare line feed. The save below writes them all with CR LF and drops the
  // quotes.
  d.store.write("Addressbook.txt", "Bob <bob@example.org>\r\n"
                                   "alice <alice@example.org>\r\n"
                                   "\r\n"
                                   "noname@example.org\r\n"
                                   "Bob <bob2@example.org>\r\n"
                                   "\"Bob Smith\" <smith@example.org>\n");
  d.book->Load(lumivox::qw5::AddressBookFile);
  // Empty names first, then bytes with case significant (B before a);
  // equal names in the file's order; the empty line is an entry too.
  const Rows Sorted{"",
                    "noname@example.org",
                    "Bob <bob@example.org>",
                    "Bob <bob2@example.org>",
                    "Bob Smith <smith@example.org>",
                    "alice <alice@example.org>"};
  EXPECT_EQ(d.rows(*d.book), Sorted);
  // An ASSERT, because the next line reads the sixth entry.
  ASSERT_EQ(d.book->Addresses.Count(), 6);
  // The entries behind the rows are sorted too, not only the rows shown: index 5 is alice in both.
  EXPECT_EQ(d.book->Addresses[5].Address, "alice@example.org");

  // The next addition writes the whole book in its order.
  d.answers = {true};
  // The single yes queued above takes the address into the book. With an empty queue the question
  // would be answered no, and nothing would be saved.
  d.input->SetText("zed@example.org");
  EXPECT_TRUE(d.run(eADDMAILADDRESSTODESTLIST));
  // An address without a name sorts by its empty name, so zed comes before Bob. Among the empty
  // names it is last because it was added last.
  EXPECT_EQ(d.store.read("Addressbook.txt"), "\r\n"
                                             "noname@example.org\r\n"
                                             "zed@example.org\r\n"
                                             "Bob <bob@example.org>\r\n"
                                             "Bob <bob2@example.org>\r\n"
                                             "Bob Smith <smith@example.org>\r\n"
                                             "alice <alice@example.org>\r\n");
  // The save may leave no second file beside the book, such as a half-written copy. Folders are
  // passed over.
  for (const auto& E : std::filesystem::directory_iterator(d.store.dir.path()))
    EXPECT_TRUE(E.path().filename() == "Addressbook.txt" || E.is_directory())
        << "left behind: " << E.path();
}

TEST(AddressBook, AMissingFileIsAnEmptyBookAndAUtf16FileReads)
{
  MailDesk d;
  d.book->Load(lumivox::qw5::AddressBookFile);
  EXPECT_EQ(d.book->Addresses.Count(), 0);
  // Loading a missing book does not create the file.
  EXPECT_FALSE(d.store.exists("Addressbook.txt"));

  // The file lists Søren first, so the rows show that this encoding is sorted as well. The rows
  // hold code page bytes, in which ø is the single byte F8.
  d.store.write("Addressbook.txt", lumivox::encodeUtf16LeWithBom(
                                       u"S\u00f8ren <s@example.dk>\r\nA <a@example.org>\r\n"));
  d.book->Load(lumivox::qw5::AddressBookFile);
  EXPECT_EQ(d.rows(*d.book), (Rows{"A <a@example.org>", "S\xF8ren <s@example.dk>"}));
}

TEST(AddressBook, SelectedAddressIsTheEntryOfTheSelectedRow)
{
  MailDesk d;
  d.book->Add("B <b@example.org>");
  d.book->Add("A <a@example.org>");
  EXPECT_FALSE(d.book->SelectedAddress().has_value());
  // Add keeps the book sorted: B was added first but stands in row 1 after A. An entry looked up
  // by order of addition would give A here.
  d.book->SetItemIndex(1);
  ASSERT_TRUE(d.book->SelectedAddress().has_value());
  EXPECT_EQ(d.book->SelectedAddress()->Address, "b@example.org");
}

// The second check differs only in its last part, so a match on the name or on the start of the
// address would be caught.
TEST(AddressBook, IsInAddressBookIgnoresCaseAndSurroundingBlanks)
{
  MailDesk d;
  d.book->Add("Bob <Bob@Example.ORG>");
  EXPECT_TRUE(d.area->IsInAddressBook("  bob@example.org\t"));
  EXPECT_FALSE(d.area->IsInAddressBook("bob@example.com"));
}

// Each row is one press of the add button with a given input. It checks what reaches the
// destination list, what is asked about the book, and what is left in the input field.
TEST(DestinationList, TypedAddressesGoInAndTheBookIsOffered)
{
  struct Row {
    const char* name;
    const char* typed;
    // Taken from the front, one for each question, so the order follows the order of the typed
    // addresses.
    std::deque<bool> answers;
    Rows dest;      // the destination list after
    Rows questions; // the book questions asked, in order
    Rows said;      // messages shown
    const char* inputAfter;
    Rows book; // the book after
  } Table[] = {
      {"blanks only", "   ", {}, {}, {}, {}, "   ", {"known@example.org"}},
      {"two addresses, both declined",
       "a@example.org, b@example.org",
       {false, false},
       {"a@example.org", "b@example.org"},
       {"Do you want to add the address  <a@example.org> to the address book?**",
        "Do you want to add the address  <b@example.org> to the address book?**"},
       {},
       "",
       {"known@example.org"}},
      {"a name with the address: the address alone, taken into the book",
       "  Carl Carlsen <carl@example.org>  ",
       {true},
       {"carl@example.org"},
       {"Do you want to add the address  <carl@example.org> to the address book?**"},
       {},
       "",
       {"known@example.org", "carl@example.org"}},
      {"an address the book has is not offered",
       "KNOWN@example.org",
       {},
       {"KNOWN@example.org"},
       {},
       {},
       "",
       {"known@example.org"}},
      {"the at sign last",
       "carl@",
       {},
       {},
       {},
       {"Wrong email address"},
       "carl@",
       {"known@example.org"}},
      {"no at sign", "carl", {}, {}, {}, {"Wrong email address"}, "carl", {"known@example.org"}},
  };
  for (const Row& R : Table) {
    SCOPED_TRACE(R.name);
    // A new desk for each row, so recorded messages, questions and the store folder start empty.
    MailDesk d;
    // Add changes the book in memory only. That is why the rows without a yes expect no file on
    // disk at the end.
    d.book->Add("known@example.org");
    d.answers = R.answers;
    d.input->SetText(R.typed);
    // The event succeeds even when the input is refused. The refusal shows only in the message and
    // in the text that stays.
    EXPECT_TRUE(d.run(eADDMAILADDRESSTODESTLIST));
    EXPECT_EQ(d.rows(*d.dest), R.dest);
    EXPECT_EQ(d.asked, R.questions);
    EXPECT_EQ(d.said, R.said);
    // The field is emptied once its addresses are taken. Blank or refused input stays as typed, so
    // the user can correct it.
    EXPECT_EQ(std::string(d.input->GetText()), R.inputAfter);
    // Both addresses lack a name, so they compare equal and carl stays after known, in order of
    // addition and not of the alphabet.
    EXPECT_EQ(d.rows(*d.book), R.book);
    // The book on disk is the book in memory once something was added.
    if (R.book.size() > 1)
      EXPECT_EQ(d.store.read("Addressbook.txt"), "known@example.org\r\ncarl@example.org\r\n");
    else
      EXPECT_FALSE(d.store.exists("Addressbook.txt"));
  }
}

TEST(DestinationList, TheSelectedBookEntryIsCopiedAndSortedIn)
{
  MailDesk d;
  d.book->Add("Zed <z@example.org>");
  d.dest->Add("Anna <a@example.org>");
  d.dest->Add("Mia <m@example.org>");
  // With no row selected in the book the event still succeeds and leaves the list as it was.
  EXPECT_TRUE(d.run(eADDSELECTEDFROMADDRESSBOOK)); // nothing selected
  EXPECT_EQ(d.rows(*d.dest), (Rows{"Anna <a@example.org>", "Mia <m@example.org>"}));

  d.book->SetItemIndex(0);
  // Put straight into the entries, Bo lands after Mia. The event must then sort the whole list and
  // not merely find a place for Zed, or Bo would stay behind Mia.
  d.dest->Addresses.Add({"Bo", "b@example.org"}); // out of order until the rebuild
  d.dest->updatefields();
  EXPECT_TRUE(d.run(eADDSELECTEDFROMADDRESSBOOK));
  EXPECT_EQ(d.rows(*d.dest), (Rows{"Anna <a@example.org>", "Bo <b@example.org>",
                                   "Mia <m@example.org>", "Zed <z@example.org>"}));
}

// startAddressEdit copies the chosen list of the outgoing mail into the destination list, the
// events work on that, and endAddressEdit writes it back. Both calls must name the same list.
TEST(DestinationList, AnAddressListButtonEditsTheOutgoingMailsList)
{
  MailDesk d;
  d.area->OutMsg.CCList.SetEMailAddresses("x@example.org, Y <y@example.org>");
  d.area->startAddressEdit(alCC);
  EXPECT_EQ(d.rows(*d.dest), (Rows{"x@example.org", "Y <y@example.org>"}));
  d.input->SetText("new@example.org");
  // No answer is queued, so the offer to add the address to the book is declined. It still goes
  // into the destination list.
  EXPECT_TRUE(d.run(eADDMAILADDRESSTODESTLIST));
  d.area->endAddressEdit(alCC);
  EXPECT_EQ(d.area->OutMsg.CCList.EMailAddresses(),
            "x@example.org, new@example.org, Y <y@example.org>");
  // The edit was for the copy list, so the main recipients stay untouched.
  EXPECT_EQ(d.area->OutMsg.Recipients.Count(), 0);

  // Emptying the outgoing mail empties the destination list.
  d.area->OutMsg.Subject = "s";
  EXPECT_TRUE(d.run(eCLEAROUTGOINGMAIL));
  EXPECT_EQ(d.area->OutMsg.CCList.Count(), 0);
  EXPECT_TRUE(d.area->OutMsg.Subject.empty());
  EXPECT_TRUE(d.rows(*d.dest).empty());
  // The entries are checked as well as the rows, since entries left behind would come back at the
  // next rebuild of the rows.
  EXPECT_EQ(d.dest->Addresses.Count(), 0);
}
