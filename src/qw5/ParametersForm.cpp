/*
 * Builds the dialog that asks for a starting sentence and a number of items, and runs it modally:
 * the constructor places the controls once, Execute refills them at each showing, and TBChange
 * keeps the number in the caption current.
 */
#include "qw5/ParametersForm.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

TParametersForm* ParametersForm = nullptr;

namespace {
template <class T> T* place(TWinControl* Parent, const char* Name, int L, int T_, int W, int H)
{
  auto* C = new T(Parent);
  C->Name = Name;
  C->SetParent(Parent);
  C->SetBounds(L, T_, W, H);
  return C;
}
} // namespace

TParametersForm::TParametersForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "ParametersForm";
  // The captions are single bytes in code page 1252. A hex escape swallows every hex digit after
  // it, so a following letter a to f would need a split literal.
  SetCaption("Fors\xF8gsstyring");
  SetBounds(0, 0, 480, 380);
  StartLabel = place<TLabel>(this, "StartLabel", 8, 8, 460, 20);
  StartLabel->SetCaption("Start ved s\xE6tning:");
  LB = place<TListBox>(this, "LB", 8, 32, 460, 200);
  TBlabel = place<TLabel>(this, "TBlabel", 8, 240, 460, 20);
  TBlabel->SetCaption("Indtast antal s\xE6tninger");
  TB = place<TTrackBar>(this, "TB", 8, 264, 460, 40);
  TB->Frequency = 5;
  TB->OnChange = [this](TObject* S) { TBChange(S); };
  OkButton = place<TButton>(this, "OkButton", 8, 316, 100, 30);
  OkButton->SetCaption("OK");
  OkButton->ModalResult = mrOk;
  CancelButton = place<TButton>(this, "CancelButton", 116, 316, 100, 30);
  CancelButton->SetCaption("Fortryd");
  CancelButton->ModalResult = mrCancel;
  Loaded();
}

void TParametersForm::TBChange(TObject*)
{
  TBlabel->SetCaption("Indtast antal s\xE6tninger (" + std::to_string(TB->Position()) + ")");
}

bool TParametersForm::Execute(const std::vector<AnsiString>& Sentences, int& Start, int& Count)
{
  LB->Items()->Clear();
  for (const AnsiString& S : Sentences)
    LB->Items()->Add(S);
  LB->SetItemIndex(0);
  const int n = static_cast<int>(Sentences.size());
  TB->SetMin(1);
  TB->SetMax(n);
  // With 40 sentences the bar runs from 1 to 40 and starts at 40.
  TB->SetPosition(n);
  if (ShowModal() != mrOk)
    return false;
  // Start is a row counted from 0; after Cancel both results keep the caller's values.
  Start = LB->ItemIndex();
  Count = TB->Position();
  return Start >= 0 && Count > 0;
}
