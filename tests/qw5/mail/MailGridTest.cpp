// The mail list on the main window's grid: shown by a dwell on a button,
// sorted by dwells, and the address-list buttons that fill the outgoing mail.
#include "MailTestSupport.h"
#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEditField.h"
#include "qw5/QwUnit.h"
#include "qw5/mail/MailArea.h"
#include "qw5/mail/MailListView.h"

using lumivox::test::Desk;
using lumivox::test::eventButton;
using lumivox::test::Pressing;
using lumivox::test::simpleMessage;
using lumivox::test::stateButton;
using lumivox::test::storeMessage;

namespace {

using Rows = std::vector<std::string>;

// Must be called before the first dwell. The ASSERT ends only this function, so the caller has to
// ask HasFatalFailure itself.
void dwellControl(Pressing& p, int Ms)
{
  p.form->DwellTime->SetValue(Ms);
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
}

// The first column's captions from top to bottom; for the sent mail these are the recipients.
Rows mailRows(const TMainForm& Form)
{
  Rows R;
  for (int i = 0; i < Form.MailList->Items()->Count(); ++i)
    R.push_back(Form.MailList->Items()->Item(i)->Caption());
  return R;
}

// The start button carries the whole edit: the event that takes the typed address, the list to
// fill, state 2 for the entry and, in Intparameter, the state to return to after OK.
Tqwbutton startAddresses(Taddresslist List, int OkState)
{
  Tqwbutton b;
  b.Buttontype = bSTARTADDFROMADDRESSBOOK;
  b.Event = eADDMAILADDRESSTODESTLIST;
  b.AddressList = List;
  b.NextState = 2;
  b.Intparameter = OkState;
  return b;
}

} // namespace

TEST(MailOnTheGrid, TheSentMailIsShownAndSortedByDwell)
{
  Desk desk;
  Pressing p(desk);
  // simpleMessage sets a recipient of its own, so the list is cleared before the wanted one is
  // added. Otherwise the row would name both.
  const auto sentTo = [](const char* To, const char* Subject, std::time_t Date) {
    TIdMessage M = simpleMessage("", "me@example.org", Subject, Date);
    M.Recipients.Clear();
    M.Recipients.Add({"", To});
    return M;
  };
  // The dates 3000, 1000 and 2000 do not follow the file numbers, so newest first gives files 1,
  // 3, 2 and cannot be mistaken for the order in the folder.
  storeMessage("sentmail", 1, sentTo("bob@example.org", "Kage", 3000));
  storeMessage("sentmail", 2, sentTo("Alice@example.org", "Bil", 1000));
  storeMessage("sentmail", 3,
               sentTo("carl@example.org",
                      "\xC6"
                      "ble",
                      2000));

  states[0][5] = eventButton(eLOADSENTMAIL, 1, 0, 0, u"Sent mail");
  layouts[0] = wsEDITOR;
  layouts[1] = wsMAILLIST; // the list over the top row
  // The sort buttons lead back to state 1, so the list stays up and the next cell can be dwelt on.
  states[1][4] = eventButton(eSORTMAILLISTFROMATOZ, 1, 1, 0, u"From A-Z");
  states[1][5] = eventButton(eSORTMAILLISTSUBJECTZTOA, 1, 1, 0, u"Subject Z-A");
  states[1][6] = eventButton(eSORTMAILLISTDATEOLDESTFIRST, 1, 1, 0, u"Oldest");
  states[1][11] = stateButton(0, u"Back");
  dwellControl(p, 500);
  // Without this the test would go on with dwell control not switched on.
  if (HasFatalFailure())
    return;
  p.show(0);

  p.dwellOn(5);
  ASSERT_EQ(CurrentStateId, 1);
  EXPECT_TRUE(p.form->MailList->Visible());
  EXPECT_FALSE(p.form->UCLabel[0]->Visible()); // the list covers the top row
  // The sent mail starts newest first, its first row selected.
  EXPECT_EQ(mailRows(*p.form), (Rows{"bob@example.org", "carl@example.org", "Alice@example.org"}));
  EXPECT_EQ(p.form->MailList->ItemIndex(), 0);

  // The orders follow bytes after lower-casing: Alice comes before bob although her capital is
  // kept on screen, and æ, byte E6, comes after k and b, so Z-A starts with carl's message.
  struct Row {
    int cell;
    Rows order;
  } Table[] = {
      {4, {"Alice@example.org", "bob@example.org", "carl@example.org"}}, // lower-cased
      {5, {"carl@example.org", "bob@example.org", "Alice@example.org"}}, // Æble, Kage, Bil
      {6, {"Alice@example.org", "carl@example.org", "bob@example.org"}},
  };
  for (const Row& R : Table) {
    SCOPED_TRACE(R.cell);
    // The last row is selected before each sort, so the check for row 0 below shows that the sort
    // moved the selection.
    p.form->MailList->SetItemIndex(2);
    p.dwellOn(R.cell);
    EXPECT_EQ(CurrentStateId, 1);
    EXPECT_EQ(mailRows(*p.form), R.order);
    EXPECT_EQ(p.form->MailList->ItemIndex(), 0);
  }
  p.dwellOn(11);
  EXPECT_EQ(CurrentStateId, 0);
  // Going back to a state without the mail layout hides the list again.
  EXPECT_FALSE(p.form->MailList->Visible());
}

// Goes through the buttons from start to OK: the copy list is loaded into the destination list,
// the typed address is added, and the result is written back.
TEST(MailOnTheGrid, AnAddressListButtonFillsTheOutgoingMailsCopyList)
{
  Desk desk;
  Pressing p(desk);
  states[0][0] = startAddresses(alCC, 0);
  layouts[0] = wsEDITOR;
  layouts[2] = wsSHOWENTEREDADDRESSES;
  // The OK button names no list, event or next state. Those come from the button that started the
  // edit.
  Tqwbutton Ok;
  Ok.Buttontype = bENDADDFROMADDRESSBOOK;
  states[2][8] = Ok;
  p.show(0);
  // Set before the start button is pressed, since that press copies the list; the one row checked
  // below is this address.
  p.form->mailArea().OutMsg.CCList.SetEMailAddresses("old@example.org");

  p.form->ProcessButton(0, 0);
  ASSERT_EQ(CurrentStateId, 2);
  EXPECT_TRUE(p.form->DestinationAddresses->Visible());
  ASSERT_EQ(p.form->DestinationAddresses->Items()->Count(), 1);
  p.form->Input->SetText("new@example.org");
  // Queued before the press, because the question opens inside ProcessButton and needs its answer
  // there. The no keeps the address out of the book only, not out of the copy list.
  desk.answerNextModal([](TForm& f) { f.ModalResult = mrNo; }); // not into the book
  p.form->ProcessButton(2, 8);
  EXPECT_EQ(CurrentStateId, 0);
  EXPECT_EQ(p.form->mailArea().OutMsg.CCList.EMailAddresses(), "old@example.org, new@example.org");
  // The address list named on the start button decides where the result goes, so the main
  // recipients stay empty.
  EXPECT_EQ(p.form->mailArea().OutMsg.Recipients.Count(), 0);

  // The outgoing mail emptied at the first activation's service.
  p.form->ClearOutgoingMail();
  EXPECT_EQ(p.form->mailArea().OutMsg.CCList.Count(), 0);
  // The list on screen is emptied with the mail, even though no edit is open any more.
  EXPECT_EQ(p.form->DestinationAddresses->Items()->Count(), 0);
}
