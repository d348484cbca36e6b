#include "EditorDesk.h"

#include <gtest/gtest.h>

using lumivox::test::EditorDesk;
using lumivox::test::utf8;

namespace {

Tqwbutton typed(Tbuttontype Type, Tevent Event = eNONE)
{
  Tqwbutton B;
  B.Buttontype = Type;
  B.Event = Event;
  return B;
}

// Which of the fields and the event box are on, in table order: caption,
// next state, failure state, integer parameter, parameter, idx, accent,
// event box, address list, caption generator.
std::string fieldsOn(TEditButtonForm* f)
{
  std::string S;
  for (TControl* C :
       std::initializer_list<TControl*>{f->Caption, f->NextState, f->NextStateOnEventFail,
                                        f->IntParameter, f->Parameter, f->idx, f->Accent})
    S += C->Enabled() ? '1' : '0';
  S += f->EventBox->Visible() ? '1' : '0';
  S += f->AddressList->Enabled() ? '1' : '0';
  S += f->CaptionGenerator->Enabled() ? '1' : '0';
  return S;
}

} // namespace

TEST(TEditButtonForm, ADeadButtonUsesOnlyItsCaption)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  f->SetButton(Tqwbutton());
  EXPECT_EQ(f->ButtonFunctionBox->Text(), "Dead button");
  EXPECT_EQ(fieldsOn(f), "1000000000");
  EXPECT_FALSE(f->EventLabel->Visible());
  EXPECT_TRUE(f->Label7->Enabled());
  EXPECT_FALSE(f->Label1->Enabled());
}

TEST(TEditButtonForm, FieldsAndLabelsFollowTheButtonsType)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  f->SetButton(typed(bWORD)); // a word button first: its labels must not stay
  Tqwbutton Book = typed(bSTARTADDFROMADDRESSBOOK, eSAYYES);
  f->SetButton(Book);
  EXPECT_EQ(fieldsOn(f), "1111100110");
  EXPECT_EQ(f->EventLabel->Caption(), "Event after add (usually eNONE)");
  EXPECT_EQ(f->EventBox->ItemIndex(), eSAYYES);
  EXPECT_EQ(f->Label1->Caption(), "Addressbook state");
  EXPECT_EQ(f->Label2->Caption(), "Return state after Cancel add (usually this state)");
  EXPECT_EQ(f->Label3->Caption(), "Return state after OK add (usually this state)");

  struct Case {
    int item;
    const char* fields;
    const char* label3;
  };
  const Case cases[] = {
      {bMLC, "0101010000", "Integer parameter"},
      {bWORD, "1101100000", "Add space (0) or no trailing space (1)"},
      {bSTATECHANGE, "1101000001", "Integer parameter"},
      {bJAPACCENT, "1100001000", "Integer parameter"},
      {21, "1101001000", "Integer parameter"}, // "Chinese button (bChinese"
      {TEditButtonForm::firstEventItem + eSAVE, "1111100101", "Integer parameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    f->ButtonFunctionBox->chooseItem(c.item); // the user's choice
    EXPECT_EQ(fieldsOn(f), c.fields);
    EXPECT_EQ(f->Label3->Caption(), c.label3);
  }
}

TEST(TEditButtonForm, AnEventButtonIsChosenByItsEventInTheFunctionBox)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  f->SetButton(typed(bEVENT, eSAVE));
  EXPECT_EQ(f->ButtonFunctionBox->ItemIndex(), 24);
  EXPECT_EQ(f->ButtonFunctionBox->Text(), "Save text with current filename (eSAVE)");
  EXPECT_FALSE(f->EventBox->Visible());
  Tqwbutton Read;
  f->GetButton(Read);
  EXPECT_EQ(Read.Buttontype, bEVENT);
  EXPECT_EQ(Read.Event, eSAVE);

  f->SetButton(typed(bCHAR, eSAYNO));
  f->GetButton(Read);
  EXPECT_EQ(Read.Buttontype, bCHAR);
  EXPECT_EQ(Read.Event, eINVALID);
  EXPECT_EQ(f->EventBox->Items()->Get(223),
            "Switch between Chinese and English mode (eINPUTCHINESEORENGLISH)");
  EXPECT_EQ(f->ButtonFunctionBox->Items()->Get(22 + 223),
            "Switch between chinese and english input mode (eINPUTCHINESEORENGLISH)");
}

TEST(TEditButtonForm, EveryFieldReadsBackAsItWasSet)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  Tqwbutton Full;
  Full.Buttontype = bSTARTINPUTTEXT;
  Full.Event = eSENDOUTGOINGMAIL;
  Full.Caption = u"Write \u00E6\u00F8\u00E5 \u65E5\u672C";
  Full.Parameter = u"\u3042\u3044 and \u00E9"; // outside the 8-bit code page too
  Full.NextState = 12;
  Full.NextStateOnEventFail = -1;
  Full.Intparameter = -40;
  Full.idx = 2;
  Full.Accent = jaDOUBLESTROKE;
  Full.AddressList = alBCC;
  Full.CaptionGenerator = cgADDDATE;
  Full.OverrideStateColors = true;
  Full.ColorScheme = Tcolorscheme{clRed, clBlue, clLime, clYellow, clNavy};
  Full.DwellFactor = 250;
  Tqwbutton Chinese = typed(bCHINESE);
  Chinese.Parameter = u"zhong";
  Chinese.Caption = u"\u4E2D";
  Tqwbutton Prediction = typed(bT9MLW, eINVALID);
  Prediction.idx = 11;
  for (const Tqwbutton& B : {Full, Chinese, Prediction, typed(bEVENT, eINPUTCHINESEORENGLISH)}) {
    SCOPED_TRACE(B.Buttontype);
    f->SetButton(Tqwbutton()); // whatever was edited before
    f->SetButton(B);
    Tqwbutton Read;
    Read.Alignment = B.Alignment;
    f->GetButton(Read);
    Tqwbutton Expected = B;
    if (B.Buttontype == bCHINESE)
      Expected.Event = eINVALID; // only event types keep an event
    EXPECT_EQ(utf8(Read.Caption), utf8(Expected.Caption));
    EXPECT_EQ(utf8(Read.Parameter), utf8(Expected.Parameter));
    EXPECT_EQ(Read, Expected);
  }
}

TEST(TEditButtonForm, TheDwellFactorIsOverriddenOnlyWhileItsBoxIsTicked)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  f->SetButton(Tqwbutton());
  EXPECT_FALSE(f->CheckBox2->Checked());
  EXPECT_FALSE(f->DwellFactor->Enabled());

  Tqwbutton Slow;
  Slow.DwellFactor = 150;
  f->SetButton(Slow);
  EXPECT_TRUE(f->CheckBox2->Checked());
  EXPECT_TRUE(f->DwellFactor->Enabled());
  EXPECT_EQ(Trim(f->DwellFactor->Text()), "150");

  // Typed over the mask: "85_" reads as 85.
  f->DwellFactor->SetText("");
  f->DwellFactor->SetText("85");
  EXPECT_EQ(f->DwellFactor->EditText(), "85_");
  Tqwbutton Read;
  f->GetButton(Read);
  EXPECT_EQ(Read.DwellFactor, 85);

  f->CheckBox2->SetChecked(false);
  EXPECT_EQ(Trim(f->DwellFactor->Text()), "100");
  f->GetButton(Read);
  EXPECT_EQ(Read.DwellFactor, 100);
}

TEST(TEditButtonForm, OwnColoursAreShownOnlyWhenTheyOverrideTheStates)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  Tqwbutton B;
  B.ColorScheme.Barcolor = clRed;
  f->SetButton(B);
  for (TShape* S : f->Shapes)
    EXPECT_FALSE(S->Visible());
  for (TButton* Button : {f->Button3, f->Button7, f->Button8, f->Button9, f->Button10, f->Button11})
    EXPECT_FALSE(Button->Enabled());
  Tqwbutton Read;
  f->GetButton(Read);
  EXPECT_EQ(Read.ColorScheme.Barcolor, clRed); // read from the hidden swatch

  f->CheckBox1->SetChecked(true);
  EXPECT_TRUE(f->Shape4->Visible());
  EXPECT_TRUE(f->Button10->Enabled());
}

TEST(TEditButtonForm, ANumberThatDoesNotReadLeavesTheButtonWholeAndNamesItsField)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  struct Case {
    TCustomEdit* field;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {f->NextState, "x",
       "State after success/destination state: 'x' is not a valid integer value"},
      {f->NextStateOnEventFail, "1-",
       "State after failure/return state after input: '1-' is not a valid integer value"},
      {f->idx, "", "Most likely character/word/T9-word number: '' is not a valid integer value"},
      {f->IntParameter, "9999999999",
       "Integer parameter: '9999999999' is not a valid integer value"},
      {f->DwellFactor, "1 2", "Dwell time (% of base): '1 2' is not a valid integer value"},
  };
  Tqwbutton Stored = typed(bEVENT, eSAYTEXT);
  Stored.Caption = u"Read";
  Stored.NextState = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    f->SetButton(Stored);
    f->Caption->SetText(u"changed");
    c.field->SetText(c.text);
    Tqwbutton Target = Stored;
    try {
      f->GetButton(Target);
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message, c.message);
    }
    EXPECT_EQ(Target, Stored);
  }
}

TEST(TEditButtonForm, DoneRefusesToCloseOnANumberThatDoesNotRead)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  f->SetButton(typed(bSPACE));
  int Boxes = -1;
  e.desk.answerNextModal([&](TForm&) {
    f->NextState->SetText("3a");
    f->Button1->Click();
    Boxes = int(e.desk.boxes().size());
    EXPECT_EQ(f->ModalResult, mrNone); // still open
    f->NextState->SetText("3");
    f->Button1->Click();
  });
  EXPECT_EQ(f->ShowModal(), mrOk);
  ASSERT_EQ(Boxes, 1);
  EXPECT_EQ(e.desk.boxes()[0].text,
            "State after success/destination state: '3a' is not a valid integer value");
  Tqwbutton Read;
  f->GetButton(Read);
  EXPECT_EQ(Read.NextState, 3);

  e.desk.answerNextModal([&](TForm&) { f->Button2->Click(); });
  EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST(TEditButtonForm, ChoicesNeverSetAreStoredAsValuesInRange)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  // The event box was never set: a button switched to an input-start type
  // gets the event that does nothing.
  f->SetButton(typed(bDEAD));
  f->ButtonFunctionBox->chooseItem(bSTARTINPUTSTRING - 1);
  f->AddressList->SetItemIndex(-1);
  f->CaptionGenerator->SetItemIndex(-1);
  Tqwbutton Read;
  Read.AddressList = alCC;
  Read.CaptionGenerator = cgMLW;
  f->GetButton(Read);
  EXPECT_EQ(Read.Buttontype, bSTARTINPUTSTRING);
  EXPECT_EQ(Read.Event, eNONE);
  EXPECT_EQ(Read.AddressList, alCC);
  EXPECT_EQ(Read.CaptionGenerator, cgMLW);
}

TEST(TEditButtonForm, CopiedColoursFillTheSwatches)
{
  EditorDesk e;
  e.state(0).ColorScheme = Tcolorscheme{clRed, clBlue, clLime, clYellow, clNavy};
  TEditButtonForm* f = EditButtonForm;
  Tqwbutton B;
  B.OverrideStateColors = true;
  f->SetButton(B);
  e.desk.answerNextModal([](TForm& F) { EditorDesk::button(F, "Button1")->Click(); });
  f->Button3->Click();
  Tqwbutton Read;
  f->GetButton(Read);
  EXPECT_EQ(Read.ColorScheme, e.state(0).ColorScheme);

  e.desk.answerNextModal([](TForm& F) { EditorDesk::button(F, "Button2")->Click(); });
  f->SetButton(Tqwbutton());
  f->Button3->Click();
  f->GetButton(Read);
  EXPECT_EQ(Read.ColorScheme, Tcolorscheme());
}

// They showed as "?(???)" and "?(??)": the marks are outside the 8-bit code
// page.
TEST(TEditButtonForm, TheJapaneseAccentsShowTheirMarks)
{
  EditorDesk e;
  TEditButtonForm* f = EditButtonForm;
  ASSERT_EQ(f->Accent->Items()->Count(), 2);
  EXPECT_EQ(utf8(f->Accent->Items()->Strings(0)), "\u309C(\u534A\u6FC1\u70B9)"); // jaBALL
  EXPECT_EQ(utf8(f->Accent->Items()->Strings(1)), "\u309B(\u6FC1\u70B9)");       // jaDOUBLESTROKE
  f->SetButton(typed(bJAPACCENT));
  f->Accent->SetItemIndex(1);
  Tqwbutton Read;
  f->GetButton(Read);
  EXPECT_EQ(Read.Accent, jaDOUBLESTROKE);
}
