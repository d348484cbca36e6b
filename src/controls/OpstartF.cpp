/*
 * Builds the splash in code: a form that stays on top, centred, with one label in a larger font.
 * Loaded() comes last, after the properties, the OnCreate handler and the label are in place.
 */
#include "controls/OpstartF.h"

TOpstartF::TOpstartF(TComponent* AOwner) : TForm(AOwner)
{
  Name = "OpstartF";
  Cursor = crHourGlass;
  SetAutoSize(true);
  SetCaption("Lumivox ");
  SetColor(clBtnFace);
  changeFont([](TFont& F) {
    F.Name = "MS Sans Serif";
    F.SetHeight(-10);
  });
  FormStyle = fsStayOnTop;
  Position = poScreenCenter;
  OnCreate = [this](TObject* S) { FormCreate(S); };

  Label1 = new TTntLabel(this);
  Label1->Name = "Label1";
  Label1->SetParent(this);
  Label1->SetBounds(0, 0, Label1->Width(), Label1->Height());
  Label1->changeFont([](TFont& F) {
    F.Name = "MS Sans Serif";
    F.SetHeight(-21);
  });

  Loaded();
}

void TOpstartF::FormCreate(TObject*) {}
