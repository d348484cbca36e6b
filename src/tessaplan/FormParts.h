#pragma once
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

// The editor's forms are built in code, one control at a time, as their form
// files had them: these make a control owned by and placed on its form.
namespace lumivox {

template <class T>
T* makeControl(TForm* Form, const char* Name, int Left, int Top, int Width, int Height)
{
  auto* C = new T(Form);
  C->Name = Name;
  C->SetParent(Form);
  C->SetBounds(Left, Top, Width, Height);
  return C;
}

// A one-line label.
inline TLabel* makeLabel(TForm* Form, const char* Name, const AnsiString& Text, int Left, int Top,
                         int Width = 340)
{
  auto* L = makeControl<TLabel>(Form, Name, Left, Top, Width, 14);
  L->SetCaption(Text);
  return L;
}

} // namespace lumivox
