// A mail read, answered and kept as a draft on the main window's grid, all
// by dwell, with the user's document in the editor kept whole throughout.
#include "MailTestSupport.h"
#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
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

void dwellControl(Pressing& p, int Ms)
{
  p.form->DwellTime->SetValue(Ms);
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
}

Tqwbutton typed(char Letter)
{
  Tqwbutton b;
  b.Buttontype = bCHAR;
  b.Parameter = WideString(1, char16_t(Letter));
  b.Caption = b.Parameter;
  return b;
}

Tqwbutton button(Tbuttontype Type, Tevent Event, int Next, int OkState, int CancelState)
{
  Tqwbutton b;
  b.Buttontype = Type;
  b.Event = Event;
  b.NextState = Next;
  b.Intparameter = OkState;
  b.NextStateOnEventFail = CancelState;
  return b;
}

std::vector<std::string> lines(const TStrings& L)
{
  std::vector<std::string> R;
  for (int i = 0; i < L.Count(); ++i)
    R.push_back(L[i]);
  return R;
}

const AnsiString Document = "My own letter\nnot yet saved";

// The states: 0 the editor, 1 the inbox, 2 a mail shown, 3 the outgoing
// mail, 4 its body in the editor, 5 the address book.
void writeLayout()
{
  layouts[0] = wsEDITOR;
  layouts[1] = wsMAILLIST;
  layouts[2] = wsSHOWMAIL;
  layouts[3] = wsSHOWOUTGOINGMAIL;
  layouts[4] = wsEDITOR;
  layouts[5] = wsSHOWADDRESSBOOK;
  states[0][4] = stateButton(1, u"Inbox");
  states[1][4] = eventButton(eSHOWSELECTEDMAIL, 2, 1, 0, u"Read");
  states[2][2] = eventButton(ePAGEDOWNPREVIEWPANE, 2, 2, 0, u"Down");
  states[2][3] = eventButton(ePAGEUPPREVIEWPANE, 2, 2, 0, u"Up");
  states[2][6] = eventButton(ePREPAREREPLYSELECTEDMAIL, 3, 2, 0, u"Reply");
  states[3][2] = button(bSTARTINPUTTEXT, eNONE, 4, 3, 3);
  states[3][3] = button(bSTARTADDFROMADDRESSBOOK, eADDSELECTEDFROMADDRESSBOOK, 5, 3, 3);
  states[3][3].AddressList = alRECIPIENTS;
  states[3][11] = stateButton(0, u"Editor");
  states[4][4] = typed('o');
  states[4][5] = typed('k');
  states[4][6] = button(bENDINPUTTEXTOK, eNONE, 3, 3, 3);
  states[4][7] = button(bENDINPUTTEXTCANCEL, eNONE, 3, 3, 3);
  states[4][8] = eventButton(eSTARTOFMAIL, 4, 4, 0, u"Top");
  states[5][2] = button(bENDADDFROMADDRESSBOOK, eNONE, 3, 3, 3);
}

} // namespace

TEST(MailSessionOnTheGrid, ReadReplyEditAddressSaveAndTakeUpTheDraft)
{
  Desk desk;
  Pressing p(desk);
  TIdMessage M = simpleMessage("Alice", "alice@example.org", "Picnic", 2000);
  AnsiString Long;
  for (int i = 1; i <= 80; ++i)
    Long += "Line " + std::to_string(i) + "\r\n";
  M.Body.SetText(Long);
  storeMessage("inbox", 1, M);
  writeLayout();
  dwellControl(p, 500);
  if (HasFatalFailure())
    return;
  p.form->Addressbook->Add("Carl <carl@example.org>");
  p.show(0);
  p.form->Editor->SetText(Document);
  p.form->Editor->SetSelStart(3);
  p.form->Editor->Modified = true;
  const auto documentKept = [&] {
    EXPECT_EQ(p.form->Editor->GetText(), Document);
    EXPECT_EQ(p.form->Editor->SelStart(), 3);
    EXPECT_TRUE(p.form->Editor->Modified);
  };
  lumivox::qw5::MailArea& Mail = p.form->mailArea();

  // The inbox as fetching leaves it; its mail read and paged.
  Mail.ShowInbox();
  p.dwellOn(4);
  ASSERT_EQ(CurrentStateId, 1);
  p.dwellOn(4);
  ASSERT_EQ(CurrentStateId, 2);
  EXPECT_TRUE(p.form->ShowFile->Visible());
  EXPECT_EQ(p.form->From->GetText(), "Alice <alice@example.org>");
  EXPECT_EQ(p.form->Subject->GetText(), "Picnic");
  p.dwellOn(2);
  const int Paged = p.form->ShowFile->firstVisibleLine();
  EXPECT_GT(Paged, 0);
  p.dwellOn(2);
  EXPECT_GT(p.form->ShowFile->firstVisibleLine(), Paged);
  p.dwellOn(3);
  EXPECT_EQ(p.form->ShowFile->firstVisibleLine(), Paged);
  documentKept();

  // Reply: the outgoing mail's window shows it.
  p.dwellOn(6);
  ASSERT_EQ(CurrentStateId, 3);
  EXPECT_EQ(p.form->To->GetText(), "Alice <alice@example.org>");
  EXPECT_EQ(p.form->Subject->GetText(), "Re: Picnic");
  EXPECT_EQ(p.form->ShowFile->GetText().substr(0, 9), "> Line 1\n");
  documentKept();

  // The body edited by dwell: the reply's lines in the editor, "ok" put in
  // front; a cancelled edit afterwards changes nothing.
  p.dwellOn(2);
  ASSERT_EQ(CurrentStateId, 4);
  EXPECT_EQ(p.form->Editor->GetText().substr(0, 9), "> Line 1\n");
  p.dwellOn(8); // to the top, on a line of its own
  p.dwellOn(4);
  p.dwellOn(5);
  EXPECT_EQ(p.form->Editor->GetText().substr(0, 12), "ok\n> Line 1\n");
  p.dwellOn(6);
  ASSERT_EQ(CurrentStateId, 3);
  documentKept();
  ASSERT_GE(Mail.OutMsg.Body.Count(), 2);
  EXPECT_EQ(Mail.OutMsg.Body[0], "ok");
  EXPECT_EQ(Mail.OutMsg.Body[1], "> Line 1");
  EXPECT_EQ(Mail.OutMsg.Body.Count(), 81);
  EXPECT_EQ(p.form->ShowFile->GetText().substr(0, 3), "ok\n");
  const std::vector<std::string> Body = lines(Mail.OutMsg.Body);

  p.dwellOn(2);
  ASSERT_EQ(CurrentStateId, 4);
  p.dwellOn(4);
  p.dwellOn(7); // cancel
  ASSERT_EQ(CurrentStateId, 3);
  documentKept();
  EXPECT_EQ(lines(Mail.OutMsg.Body), Body);

  // A recipient from the address book joins Alice.
  p.dwellOn(3);
  ASSERT_EQ(CurrentStateId, 5);
  EXPECT_EQ(p.form->Addressbook->ItemIndex(), 0);
  p.dwellOn(2);
  ASSERT_EQ(CurrentStateId, 3);
  EXPECT_EQ(Mail.OutMsg.Recipients.EMailAddresses(),
            "Alice <alice@example.org>, Carl <carl@example.org>");
  EXPECT_EQ(p.form->To->GetText(), "Alice <alice@example.org>, Carl <carl@example.org>");
  documentKept();

  // Kept as a draft (the sending's offer when mail is not set up), the
  // mail emptied, then the draft taken up again.
  ASSERT_TRUE(Mail.SaveOutgoingAsDraft());
  const TIdEMailAddressList To = Mail.OutMsg.Recipients;
  const AnsiString Subject = Mail.OutMsg.Subject;
  p.form->ClearOutgoingMail();
  EXPECT_EQ(Mail.OutMsg.Body.Count(), 0);
  ASSERT_TRUE(p.form->PerformEvent(eLOADDRAFTMAIL, "", 0, -1));
  p.form->MailList->SetItemIndex(0);
  ASSERT_TRUE(p.form->PerformEvent(ePREPARESELECTEDDRAFT, "", 0, -1));
  EXPECT_EQ(Mail.OutMsg.Subject, Subject);
  EXPECT_EQ(Mail.OutMsg.Recipients, To);
  EXPECT_EQ(lines(Mail.OutMsg.Body), Body);
  documentKept();

  p.dwellOn(11);
  ASSERT_EQ(CurrentStateId, 0);
  documentKept();
}

TEST(MailSessionOnTheGrid, TheTextInputsEndsNeverLoseTheDocument)
{
  Desk desk;
  Pressing p(desk);
  writeLayout();
  dwellControl(p, 500);
  if (HasFatalFailure())
    return;
  p.show(3);
  p.form->Editor->SetText(Document);
  p.form->Editor->SetSelStart(3);
  lumivox::qw5::MailArea& Mail = p.form->mailArea();
  Mail.OutMsg.Body.SetText("Draft body");

  // Cancel straight away: the document back, the body as it was.
  p.form->ProcessButton(3, 2);
  ASSERT_EQ(CurrentStateId, 4);
  EXPECT_EQ(p.form->Editor->GetText(), "Draft body");
  p.form->ProcessButton(4, 7);
  EXPECT_EQ(p.form->Editor->GetText(), Document);
  EXPECT_FALSE(p.form->Editor->Modified);
  EXPECT_EQ(lines(Mail.OutMsg.Body), (std::vector<std::string>{"Draft body"}));

  // A second start while the body is edited does not take the body for the
  // document.
  p.form->ProcessButton(3, 2);
  p.form->ProcessButton(3, 2);
  p.form->ProcessButton(4, 6);
  EXPECT_EQ(p.form->Editor->GetText(), Document);

  // An end without a start leaves the editor alone.
  p.form->ProcessButton(4, 6);
  p.form->ProcessButton(4, 7);
  EXPECT_EQ(p.form->Editor->GetText(), Document);
  EXPECT_EQ(lines(Mail.OutMsg.Body), (std::vector<std::string>{"Draft body"}));
}
