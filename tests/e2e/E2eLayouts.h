#pragma once
// Buttons of the small layouts the end-to-end cases write for the real
// program to load.
#include "layout/LayoutRecords.h"

namespace lumivox::e2e {

// An event button: success leads to Next, failure to Fail (-1: stay).
inline Tqwbutton eventCell(Tevent Event, const WideString& Caption, int Next, int Fail,
                           const WideString& Parameter = u"", int IntParameter = 0)
{
  Tqwbutton b;
  b.Buttontype = bEVENT;
  b.Event = Event;
  b.Caption = Caption;
  b.NextState = Next;
  b.NextStateOnEventFail = Fail;
  b.Parameter = Parameter;
  b.Intparameter = IntParameter;
  return b;
}

} // namespace lumivox::e2e
